/*
 * Presents a state object as a small form and hands the typed values back to it. The constructor
 * lays out the controls, fills them from the state and wires the buttons; create() writes the two
 * ticks back, then lets the state decide from its result whether the dialog closes. The state,
 * records and services are held by reference, so they must outlive the dialog.
 */
#include "ui/new_ancillary_dialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "texts/new_ancillary.h"
#include "ui/controls.h"
#include "ui/dialog_layout.h"
#include "ui/text_codec.h"

namespace orvale::ui {

NewAncillaryDialog::NewAncillaryDialog(NewAncillaryDialogState& state, std::string gameFolder,
                                       const RecordList& records, WindowServices& services, QWidget* parent)
    : QDialog(parent), state_(state), gameFolder_(std::move(gameFolder)), records_(records), services_(services)
{
    setWindowTitle(QStringLiteral("Create New Ancillary"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    DialogLayout layout(this, 240, 81);
    makeGroup(layout, QStringLiteral("Configuration"), 7, 7, 171, 65);
    createButton = makeButton(layout, QStringLiteral("Create"), 183, 7, 50, 14, true);
    cancelButton = makeButton(layout, QStringLiteral("Cancel"), 183, 25, 50, 14);
    makeLabel(layout, QStringLiteral("Name:"), 12, 24, 27, 10);
    nameField = makeLineEdit(layout, false, 40, 22, 103, 15);
    createEnumEntries = makeCheckBox(layout, QStringLiteral("Create enum entries"), 39, 44, 104, 10);
    createDescriptions = makeCheckBox(layout, QStringLiteral("Create descriptions entries"), 39, 56, 104, 10);
    layout.apply();

    nameField->setText(fromBytes(state_.name));
    createEnumEntries->setChecked(state_.createEnumEntries);
    createDescriptions->setChecked(state_.createDescriptionEntries);

    // Tabbing runs from the buttons to the name and the ticks, but the focus starts in the name
    // field so that typing can begin at once.
    setTabOrder(createButton, cancelButton);
    setTabOrder(cancelButton, nameField);
    setTabOrder(nameField, createEnumEntries);
    setTabOrder(createEnumEntries, createDescriptions);
    nameField->setFocus();

    connect(createButton, &QPushButton::clicked, this, [this] { create(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void NewAncillaryDialog::create()
{
    // Both ticks go into the state first, because the call below is not given them. They stay
    // stored even when it returns false.
    state_.createEnumEntries = createEnumEntries->isChecked();
    state_.createDescriptionEntries = createDescriptions->isChecked();
    // The limit counts UTF-16 units, so a character beyond U+FFFF takes two of the 64.
    if (state_.CreateFromTyped(toUnits(nameField->text().left(64)), gameFolder_, records_, services_)) accept();
}

}  // namespace orvale::ui
