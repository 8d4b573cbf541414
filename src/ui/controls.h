// Controls of the editor's windows, each placed at its rectangle in dialog
// units. Controls are children of the window itself, as in a dialog
// template: a group box is a sibling drawn behind the controls it frames.
#pragma once

#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace orvale::ui {

class TextListModel;

QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h);
QGroupBox* makeGroup(QWidget* parent, const QString& title, int x, int y, int w, int h);
// A one-line text box; a read-only one can be selected and copied from.
QLineEdit* makeLineEdit(QWidget* parent, bool readOnly, int x, int y, int w, int h);
// A push button that Enter never presses unless it is the dialog's default.
QPushButton* makeButton(QWidget* parent, const QString& text, int x, int y, int w, int h, bool isDefault = false);
QCheckBox* makeCheckBox(QWidget* parent, const QString& text, int x, int y, int w, int h);
// A bordered list with a vertical scroll bar and one selection.
QListView* makeList(QWidget* parent, TextListModel* model, int x, int y, int w, int h);
// A drop-down list (not editable) whose list shows up to `h` dialog units when open.
QComboBox* makeDropDown(QWidget* parent, TextListModel* model, int x, int y, int w, int h);
// A multi-line text field; `oneRow` makes it a one-row field that scrolls sideways.
QPlainTextEdit* makeTextField(QWidget* parent, bool oneRow, int x, int y, int w, int h);
// An unfilled black frame.
QFrame* makeBlackFrame(QWidget* parent, int x, int y, int w, int h);

}  // namespace orvale::ui
