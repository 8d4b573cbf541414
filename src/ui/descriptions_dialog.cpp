#include "ui/descriptions_dialog.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "texts/descriptions_dialog_state.h"
#include "ui/controls.h"
#include "ui/dialog_layout.h"
#include "ui/text_codec.h"

namespace orvale::ui {

DescriptionsDialog::DescriptionsDialog(DescriptionsDialogState& state, WindowServices& services, QWidget* parent)
    : QDialog(parent), state_(state), services_(services)
{
    setWindowTitle(QStringLiteral("Edit Descriptions"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    DialogLayout layout(this, 284, 146);
    makeGroup(layout, QStringLiteral("Identification "), 7, 7, 194, 28);
    makeGroup(layout, QStringLiteral("Description"), 7, 37, 270, 45);
    makeGroup(layout, QStringLiteral("Effects Description"), 7, 84, 270, 45);

    saveButton = makeButton(layout, QStringLiteral("Save"), 227, 7, 50, 14, true);
    cancelButton = makeButton(layout, QStringLiteral("Cancel"), 227, 25, 50, 14);
    nameKey = makeLineEdit(layout, true, 13, 17, 106, 12);
    nameText = makeTextField(layout, true, 129, 17, 63, 12);
    descriptionKey = makeLineEdit(layout, true, 13, 46, 176, 12);
    descriptionText = makeTextField(layout, true, 13, 63, 257, 12);
    effectsKey = makeLineEdit(layout, true, 13, 94, 176, 12);
    effectsText = makeTextField(layout, true, 13, 110, 257, 12);
    layout.apply();

    const DescriptionFields& fields = state_.fields();
    setBoxText(*nameKey, fromUnits(fields.nameKey));
    nameText->setPlainText(fromUnits(fields.nameText));
    setBoxText(*descriptionKey, fromUnits(fields.descriptionKey));
    descriptionText->setPlainText(fromUnits(fields.descriptionText));
    setBoxText(*effectsKey, fromUnits(fields.effectsKey));
    effectsText->setPlainText(fromUnits(fields.effectsText));

    setTabOrder(saveButton, cancelButton);
    setTabOrder(cancelButton, nameKey);
    setTabOrder(nameKey, nameText);
    setTabOrder(nameText, descriptionKey);
    setTabOrder(descriptionKey, descriptionText);
    setTabOrder(descriptionText, effectsKey);
    setTabOrder(effectsKey, effectsText);
    nameText->setFocus();

    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void DescriptionsDialog::save()
{
    DescriptionFields& fields = state_.fields();
    fields.nameText = toUnits(nameText->toPlainText());
    fields.descriptionText = toUnits(descriptionText->toPlainText());
    fields.effectsText = toUnits(effectsText->toPlainText());
    state_.Save(services_);
    accept();
}

}  // namespace orvale::ui
