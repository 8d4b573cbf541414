// "Edit Trigger": the event, the chance and the conditions of the shown
// ancillary's trigger, edited on the TriggerEditor it is given. Before each
// operation the dialog copies what the user typed, ticked and selected into
// the editor; afterwards it shows the editor's state again.
#pragma once

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;

namespace orvale {
class TriggerEditor;
}

namespace orvale::ui {

class TextListModel;

class TriggerEditorDialog final : public QDialog {
public:
    // Runs the editor's initialisation and shows its state.
    explicit TriggerEditorDialog(TriggerEditor& editor, QWidget* parent = nullptr);
    ~TriggerEditorDialog() override;

    QPushButton* okButton;
    QPushButton* cancelButton;
    QLineEdit* triggerName;
    QComboBox* eventChoice;
    QLineEdit* chance;
    QListView* availableConditions;
    QPushButton* removeButton;  // " < "
    QPushButton* addButton;     // " > "
    QListView* usedConditions;
    QCheckBox* notBox;
    QLineEdit* expression;
    QPushButton* parseButton;
    QPlainTextEdit* fullText;

    // "OK": folds every control into the trigger and closes with OK.
    void acceptTrigger();

private:
    template <class Operation>
    void run(Operation operation);
    void readState();
    void showState();

    TriggerEditor& editor_;
    TextListModel* availableModel_;
    TextListModel* usedModel_;
    TextListModel* eventModel_;
    bool mirroring_ = false;
};

}  // namespace orvale::ui
