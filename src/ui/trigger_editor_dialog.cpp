#include "ui/trigger_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <optional>

#include "triggers/trigger_editor.h"
#include "ui/controls.h"
#include "ui/dialog_layout.h"
#include "ui/text_codec.h"
#include "ui/text_list_model.h"

namespace orvale::ui {

namespace {

// The full text holds CR LF line ends, as the conditions text is written;
// the text field works with LF alone.
QString showLineEnds(const std::string& text)
{
    QString shown = fromBytes(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

// The text of the full text field as it stands, from the document's own
// text: QPlainTextEdit::toPlainText() would turn a no-break space (byte A0)
// into a space. Paragraphs end in U+2029, and Shift+Return puts U+2028; no
// byte is shown as either, so both are the line breaks the user sees.
QString fieldText(const QPlainTextEdit& field)
{
    QString text = field.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// The first character of a text beyond U+00FF, which no byte of the 8-bit
// definitions file can hold, and the line it stands on (from 1).
struct Unwritable {
    int line;
    char32_t character;
};

std::optional<Unwritable> firstUnwritable(const QString& text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n')) ++line;
        if (c.unicode() <= 0xFF) continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            return Unwritable{line, QChar::surrogateToUcs4(c, text[i + 1])};
        return Unwritable{line, c.unicode()};
    }
    return std::nullopt;
}

// True when the typed texts hold only characters the file can hold;
// otherwise the editor tells the user about the first one found.
bool writable(TriggerEditor& editor, const QPlainTextEdit& full, const QLineEdit& expression, const QLineEdit& chance)
{
    std::optional<Unwritable> found;
    if ((found = firstUnwritable(fieldText(full))))
        editor.refuseCharacter(TriggerEditor::TypedField::fullText, found->line, found->character);
    else if ((found = firstUnwritable(expression.text())))
        editor.refuseCharacter(TriggerEditor::TypedField::expression, 0, found->character);
    else if ((found = firstUnwritable(chance.text())))
        editor.refuseCharacter(TriggerEditor::TypedField::chance, 0, found->character);
    return !found;
}

std::string readLineEnds(const QString& text)
{
    QString read = text;
    read.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    read.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toBytes(read);
}

void setTextIfChanged(QLineEdit& edit, const QString& text)
{
    setBoxText(edit, text);
}

}  // namespace

TriggerEditorDialog::TriggerEditorDialog(TriggerEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setWindowTitle(QStringLiteral("Edit Trigger"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    availableModel_ = new TextListModel(editor_.conditions.available, this);
    usedModel_ = new TextListModel(editor_.conditions.current, this);
    eventModel_ = new TextListModel(editor_.eventChoice, this);
    DialogLayout layout(this, 312, 262);

    makeGroup(layout, QStringLiteral("Trigger Name"), 7, 6, 218, 29);
    makeGroup(layout, QStringLiteral("When To Test"), 7, 39, 298, 31);
    makeGroup(layout, QStringLiteral("Conditions"), 7, 74, 298, 180);

    okButton = makeButton(layout, QStringLiteral("OK"), 255, 6, 50, 14, true);
    cancelButton = makeButton(layout, QStringLiteral("Cancel"), 255, 25, 50, 14);
    triggerName = makeLineEdit(layout, true, 13, 17, 199, 12);
    // Its rectangle is only the closed box; open, it shows a useful number
    // of events.
    eventChoice = makeDropDown(layout, eventModel_, 14, 50, 107, 13, 13, 12);
    makeLabel(layout, QStringLiteral("Chance to acquire ancillary:"), 127, 51, 93, 11);
    chance = makeLineEdit(layout, false, 219, 50, 33, 12);
    makeLabel(layout, QStringLiteral("Available Conditions:"), 17, 87, 87, 8);
    availableConditions = makeList(layout, availableModel_, 15, 97, 96, 59);
    removeButton = makeButton(layout, QStringLiteral(" < "), 114, 107, 18, 9);
    addButton = makeButton(layout, QStringLiteral(" > "), 114, 131, 18, 9);
    makeLabel(layout, QStringLiteral("Used Conditions:"), 139, 87, 87, 8);
    usedConditions = makeList(layout, usedModel_, 134, 97, 96, 59);
    notBox = makeCheckBox(layout, QStringLiteral("NOT"), 236, 97, 26, 14);
    makeLabel(layout, QStringLiteral("Boolean expression:"), 233, 112, 68, 10);
    expression = makeLineEdit(layout, false, 233, 123, 67, 15);
    parseButton = makeButton(layout, QStringLiteral("Parse Text"), 234, 165, 59, 11);
    makeLabel(layout, QStringLiteral("Full text:"), 17, 167, 47, 8);
    fullText = makeTextField(layout, false, 15, 178, 277, 68);
    fullText->setTabChangesFocus(false);
    layout.apply();

    connect(okButton, &QPushButton::clicked, this, [this] { acceptTrigger(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(addButton, &QPushButton::clicked, this, [this] { run([this] { editor_.addCondition(); }); });
    connect(removeButton, &QPushButton::clicked, this, [this] { run([this] { editor_.removeCondition(); }); });
    // A double-click moves an entry across, as the button between the lists does.
    const auto moveOnDoubleClick = [](QListView* list, QPushButton* button) {
        connect(list, &QAbstractItemView::doubleClicked, button, [button](const QModelIndex& index) {
            if (index.isValid()) button->click();
        });
    };
    moveOnDoubleClick(availableConditions, addButton);
    moveOnDoubleClick(usedConditions, removeButton);
    connect(parseButton, &QPushButton::clicked, this, [this] { run([this] { editor_.parseText(); }); });
    connect(usedConditions->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { run([this] { editor_.storeAndShowSelection(); }); });
    // What the user typed into last decides what "OK" stores.
    connect(fullText, &QPlainTextEdit::textChanged, this, [this] {
        if (!mirroring_) editor_.lastTyped = TriggerEditor::Typed::fullText;
    });
    connect(expression, &QLineEdit::textEdited, this, [this] { editor_.lastTyped = TriggerEditor::Typed::condition; });
    connect(notBox, &QCheckBox::clicked, this, [this] { editor_.lastTyped = TriggerEditor::Typed::condition; });

    editor_.initialise();
    showState();
}

TriggerEditorDialog::~TriggerEditorDialog() = default;

template <class Operation>
void TriggerEditorDialog::run(Operation operation)
{
    if (mirroring_) return;
    // Typed text the file cannot hold is refused before anything is read:
    // the lists go back to what the editor shows, the texts stay as typed.
    if (!writable(editor_, *fullText, *expression, *chance)) {
        mirroring_ = true;
        mirrorList(*usedConditions, *usedModel_);
        mirroring_ = false;
        return;
    }
    readState();
    operation();
    showState();
}

void TriggerEditorDialog::acceptTrigger()
{
    if (!writable(editor_, *fullText, *expression, *chance)) return;
    readState();
    if (editor_.accept()) accept();
}

void TriggerEditorDialog::readState()
{
    editor_.conditions.available.select(selectedRow(*availableConditions));
    editor_.conditions.current.select(selectedRow(*usedConditions));
    editor_.eventChoice.select(eventChoice->currentIndex());
    editor_.notChecked = notBox->isChecked();
    editor_.expression = toBytes(expression->text());
    editor_.fullText = readLineEnds(fieldText(*fullText));
    editor_.chance = toBytes(chance->text());
}

void TriggerEditorDialog::showState()
{
    mirroring_ = true;
    mirrorList(*availableConditions, *availableModel_);
    mirrorList(*usedConditions, *usedModel_);
    mirrorList(*eventChoice, *eventModel_);
    notBox->setChecked(editor_.notChecked);
    setTextIfChanged(*expression, fromBytes(editor_.expression));
    setTextIfChanged(*chance, fromBytes(editor_.chance));
    setTextIfChanged(*triggerName, fromBytes(editor_.triggerName));
    triggerName->setToolTip(fromBytes(editor_.triggerNameTooltip));
    const QString full = showLineEnds(editor_.fullText);
    if (fieldText(*fullText) != full) fullText->setPlainText(full);
    mirroring_ = false;
}

}  // namespace orvale::ui
