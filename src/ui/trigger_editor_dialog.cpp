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
#include "ui/dialog_units.h"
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
    if (edit.text() != text) edit.setText(text);
}

}  // namespace

TriggerEditorDialog::TriggerEditorDialog(TriggerEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor)
{
    setWindowTitle(QStringLiteral("Edit Trigger"));
    setFont(dialogFont());
    setFixedSize(dialogSize(312, 262));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    availableModel_ = new TextListModel(editor_.conditions.available, this);
    usedModel_ = new TextListModel(editor_.conditions.current, this);
    eventModel_ = new TextListModel(editor_.eventChoice, this);

    makeGroup(this, QStringLiteral("Trigger Name"), 7, 6, 218, 29);
    makeGroup(this, QStringLiteral("When To Test"), 7, 39, 298, 31);
    makeGroup(this, QStringLiteral("Conditions"), 7, 74, 298, 180);

    okButton = makeButton(this, QStringLiteral("OK"), 255, 6, 50, 14, true);
    cancelButton = makeButton(this, QStringLiteral("Cancel"), 255, 25, 50, 14);
    triggerName = makeLineEdit(this, true, 13, 17, 199, 12);
    eventChoice = makeDropDown(this, eventModel_, 14, 50, 107, 13);
    eventChoice->setGeometry(dialogRect(14, 50, 107, 13));
    // Its template rectangle is only the closed height; open, it shows a
    // useful number of events.
    eventChoice->setMaxVisibleItems(12);
    makeLabel(this, QStringLiteral("Chance to acquire ancillary:"), 127, 51, 93, 11);
    chance = makeLineEdit(this, false, 219, 50, 33, 12);
    makeLabel(this, QStringLiteral("Available Conditions:"), 17, 87, 87, 8);
    availableConditions = makeList(this, availableModel_, 15, 97, 96, 59);
    removeButton = makeButton(this, QStringLiteral(" < "), 114, 107, 18, 9);
    addButton = makeButton(this, QStringLiteral(" > "), 114, 131, 18, 9);
    makeLabel(this, QStringLiteral("Used Conditions:"), 139, 87, 87, 8);
    usedConditions = makeList(this, usedModel_, 134, 97, 96, 59);
    notBox = makeCheckBox(this, QStringLiteral("NOT"), 236, 97, 26, 14);
    makeLabel(this, QStringLiteral("Boolean expression:"), 233, 112, 68, 10);
    expression = makeLineEdit(this, false, 233, 123, 67, 15);
    parseButton = makeButton(this, QStringLiteral("Parse Text"), 234, 165, 59, 11);
    makeLabel(this, QStringLiteral("Full text:"), 17, 167, 47, 8);
    fullText = makeTextField(this, false, 15, 178, 277, 68);
    fullText->setTabChangesFocus(false);

    connect(okButton, &QPushButton::clicked, this, [this] { acceptTrigger(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(addButton, &QPushButton::clicked, this, [this] { run([this] { editor_.addCondition(); }); });
    connect(removeButton, &QPushButton::clicked, this, [this] { run([this] { editor_.removeCondition(); }); });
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
