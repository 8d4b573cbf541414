// "Edit Descriptions": the display name, description and effects
// description of the ancillary on display, saved at once into the
// display-text file. The dialog shows and edits the state it is given; the
// caller has opened that state (loaded the file) before showing it.
#pragma once

#include <QDialog>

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

    // The six fields: keys 1031, 1033, 1035 (read-only), texts 1032, 1034, 1036.
    QLineEdit* nameKey;
    QPlainTextEdit* nameText;
    QLineEdit* descriptionKey;
    QPlainTextEdit* descriptionText;
    QLineEdit* effectsKey;
    QPlainTextEdit* effectsText;
    QPushButton* saveButton;
    QPushButton* cancelButton;

    // "Save": the typed texts into the state, the file rewritten, the dialog
    // closed whether or not the file was written.
    void save();

private:
    DescriptionsDialogState& state_;
    WindowServices& services_;
};

}  // namespace orvale::ui
