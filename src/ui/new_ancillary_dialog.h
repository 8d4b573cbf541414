// "Create New Ancillary": the name of the new ancillary and whether to add
// its enumeration and display-text entries.
#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orvale {
class NewAncillaryDialogState;
class RecordList;
class WindowServices;
}  // namespace orvale

namespace orvale::ui {

class NewAncillaryDialog final : public QDialog {
public:
    NewAncillaryDialog(NewAncillaryDialogState& state, std::string gameFolder, const RecordList& records,
                       WindowServices& services, QWidget* parent = nullptr);

    QLineEdit* nameField;           // 1022
    QCheckBox* createEnumEntries;   // 1015
    QCheckBox* createDescriptions;  // 1016
    QPushButton* createButton;
    QPushButton* cancelButton;

    // "Create": closes with OK when the ancillary was made; a refused name
    // leaves the dialog open.
    void create();

private:
    NewAncillaryDialogState& state_;
    std::string gameFolder_;
    const RecordList& records_;
    WindowServices& services_;
};

}  // namespace orvale::ui
