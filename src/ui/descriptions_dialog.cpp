/*
 * Shows three texts with their read-only keys and writes them back through the state object. The
 * constructor lays out the controls, then fills each field and remembers the text as shown. From
 * then on a document signal trims input beyond the limit, and an event filter replaces Enter by
 * the two characters of the notation. Saving merges the loaded, shown and current text of each
 * field into the state and closes the dialog only if the state reports success. State and services
 * are held by reference and must outlive the dialog.
 */
#include "ui/descriptions_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include "texts/descriptions_dialog_state.h"
#include "ui/controls.h"
#include "ui/dialog_layout.h"
#include "ui/text_codec.h"

namespace orvale::ui {

namespace {

// The game's notation for a line break inside a text.
const QString kLineBreakNotation = QStringLiteral("\\n");

// The document counts a closing paragraph separator even when empty, so an empty field has a count
// of 1 and yields 0 units.
std::size_t unitsOf(const QPlainTextEdit& edit)
{
    return static_cast<std::size_t>(edit.document()->characterCount() - 1);
}

}  // namespace

QString DescriptionsDialog::fieldText(const QPlainTextEdit& field) { return field.document()->toRawText(); }

DescriptionsDialog::DescriptionsDialog(DescriptionsDialogState& state, WindowServices& services, QWidget* parent)
    : QDialog(parent), state_(state), services_(services)
{
    setWindowTitle(QStringLiteral("Edit Descriptions"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    DialogLayout layout(this, 284, 146);
    // The groups are created before the controls they frame: later siblings are stacked above
    // earlier ones.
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
    setBoxText(*descriptionKey, fromUnits(fields.descriptionKey));
    setBoxText(*effectsKey, fromUnits(fields.effectsKey));
    // The position in fields_ is also cast to EntrySlot, so this order has to match that
    // enumeration, or texts would be saved under the wrong entry.
    fields_[0].edit = nameText;
    fields_[1].edit = descriptionText;
    fields_[2].edit = effectsText;
    for (std::size_t slot = 0; slot < fields_.size(); ++slot) setUpField(fields_[slot], slot);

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

void DescriptionsDialog::setUpField(TextField& field, std::size_t slot)
{
    const auto entry = static_cast<EntrySlot>(slot);
    field.limit = state_.limit(entry);
    // The text is set before the signal is connected, so a loaded text longer than the limit is
    // shown whole and not trimmed.
    field.edit->setPlainText(fromUnits(state_.fields().textOf(entry)));
    // Read back from the document, not taken from the state: the document may normalise line ends,
    // and save() needs a snapshot in the same form as its later reading.
    field.shownAtLoad = fieldText(*field.edit);
    field.edit->setToolTip(QStringLiteral("At most %1 characters; Enter writes a line break as \\n").arg(field.limit));
    field.edit->installEventFilter(this);
    // The lambda keeps a reference to an element of fields_, a fixed array in the dialog, so the
    // element never moves while the dialog exists.
    connect(field.edit->document(), &QTextDocument::contentsChange, this,
            [this, &field](int position, int, int added) { keepWithinLimit(field, position, added); });
}

void DescriptionsDialog::keepWithinLimit(TextField& field, int position, int added)
{
    const std::size_t units = unitsOf(*field.edit);
    // Removing text below raises contentsChange again, and the flag makes that nested call return.
    // Pure deletions pass too, so an overlong text can be shortened step by step.
    if (field.trimming || units <= field.limit || added <= 0) return;
    // What went beyond the limit is dropped from the end of what came in,
    // never half of a surrogate pair.
    const QString text = fieldText(*field.edit);
    const int insertedEnd = position + added;
    // With a limit of 10 and 8 units present, inserting 5 at position 3 gives 13 units: the input
    // ends at 8, the cut is at 5, and its last 3 units go. If the text was already too long, the
    // cut stops at the start of the input, leaving older text untouched.
    int cut = std::max(position, insertedEnd - static_cast<int>(units - field.limit));
    if (cut > 0 && cut < text.size() && text[cut - 1].isHighSurrogate() && text[cut].isLowSurrogate()) --cut;
    field.trimming = true;
    QTextCursor cursor(field.edit->document());
    cursor.setPosition(cut);
    cursor.setPosition(insertedEnd, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    field.trimming = false;
    QApplication::beep();
}

bool DescriptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (TextField& field : fields_) {
                if (field.edit != watched) continue;
                // A line break ends the entry's line in the file: the field
                // types the game's own notation instead.
                QTextCursor cursor = field.edit->textCursor();
                // The insertion replaces the selection, so its units count as free. At a limit of
                // 100 with 99 units, Enter only beeps, but with 3 units selected the result is 98
                // and it is accepted.
                const std::size_t selected =
                    static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart());
                if (unitsOf(*field.edit) - selected + 2 <= field.limit)
                    field.edit->insertPlainText(kLineBreakNotation);
                else
                    QApplication::beep();
                // The key is consumed in both cases, so the field never inserts a real line break.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DescriptionsDialog::save()
{
    DescriptionFields& fields = state_.fields();
    for (std::size_t slot = 0; slot < fields_.size(); ++slot) {
        const auto entry = static_cast<EntrySlot>(slot);
        const TextField& field = fields_[slot];
        // The merge starts from the loaded text, not from the fields assigned here, so another
        // attempt after a failed save does not build on the previous merge.
        fields.textOf(entry) = mergeTypedText(state_.loaded().textOf(entry), toUnits(field.shownAtLoad),
                                              toUnits(fieldText(*field.edit)));
    }
    if (state_.Save(services_)) accept();
}

}  // namespace orvale::ui
