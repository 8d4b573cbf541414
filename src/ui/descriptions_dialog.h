// "Edit Descriptions": the display name, description and effects
// description of the ancillary on display, saved at once into the
// display-text file. The dialog shows and edits the state it is given; the
// caller has opened that state (loaded the file) before showing it.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <cstddef>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace orvale {
class DescriptionsDialogState;
class WindowServices;
}  // namespace orvale

namespace orvale::ui {

class DescriptionsDialog final : public QDialog {
public:
    DescriptionsDialog(DescriptionsDialogState& state, WindowServices& services, QWidget* parent = nullptr);

    // The six fields: keys 1031, 1033, 1035 (read-only), texts 1032, 1034,
    // 1036. A text field takes at most its state's limit of code units, which
    // its tooltip tells; Enter in it types the game's line break "\n".
    QLineEdit* nameKey;
    QPlainTextEdit* nameText;
    QLineEdit* descriptionKey;
    QPlainTextEdit* descriptionText;
    QLineEdit* effectsKey;
    QPlainTextEdit* effectsText;
    QPushButton* saveButton;
    QPushButton* cancelButton;

    // "Save": the texts into the state (each untouched one exactly as it was
    // loaded), the file written; the dialog closes when that succeeded and
    // otherwise stays open with its texts, after the message.
    void save();

    // The text of a field as the document holds it, every character as it
    // stands (QPlainTextEdit::toPlainText would turn a no-break space into a
    // space, and U+2028, U+2029, U+FDD0 and U+FDD1 into line breaks).
    [[nodiscard]] static QString fieldText(const QPlainTextEdit& field);

private:
    struct TextField {
        QPlainTextEdit* edit = nullptr;
        QString shownAtLoad;
        std::size_t limit = 0;
        bool trimming = false;
    };
    void setUpField(TextField& field, std::size_t slot);
    void keepWithinLimit(TextField& field, int position, int added);
    bool eventFilter(QObject* watched, QEvent* event) override;

    DescriptionsDialogState& state_;
    WindowServices& services_;
    std::array<TextField, 3> fields_{};
};

}  // namespace orvale::ui
