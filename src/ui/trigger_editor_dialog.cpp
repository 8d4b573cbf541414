#include "ui/trigger_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>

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

    editor_.initialise();
    showState();
}

TriggerEditorDialog::~TriggerEditorDialog() = default;

template <class Operation>
void TriggerEditorDialog::run(Operation operation)
{
    if (mirroring_) return;
    readState();
    operation();
    showState();
}

void TriggerEditorDialog::acceptTrigger()
{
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
    editor_.fullText = readLineEnds(fullText->toPlainText());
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
    const QString full = showLineEnds(editor_.fullText);
    if (fullText->toPlainText() != full) fullText->setPlainText(full);
    mirroring_ = false;
}

}  // namespace orvale::ui
