// Controls of the editor's windows, each placed at its rectangle in dialog
// units through the window's DialogLayout. Controls are children of the
// window itself, as in a dialog template: a group box is a sibling drawn
// behind the controls it frames.
//
// The size hints of the buttons, check boxes and text boxes below are what
// the control needs to show its whole text inside its frame and no more, so
// that the layout can tell from them whether a rectangle holds its text.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListView;
class QPlainTextEdit;
class QWidget;

namespace orvale::ui {

class DialogLayout;
class TextListModel;

// A push button whose size hint is its text inside the style's frame.
class DialogButton final : public QPushButton {
public:
    DialogButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
};

// A check box whose size hint is its indicator, the spacing and its text.
class DialogCheckBox final : public QCheckBox {
public:
    DialogCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
};

// A one-line text box whose size hint is one line of text inside its frame,
// as wide as `widestText` when one is given.
class TextBox final : public QLineEdit {
public:
    explicit TextBox(QWidget* parent) : QLineEdit(parent) {}
    void setWidestText(const QString& text) { widest_ = text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    // The part of the box in which its text is drawn.
    [[nodiscard]] QRect textArea() const;

    // Qt's line edit keeps these margins between its frame and its text.
    static constexpr int kHorizontalMargin = 2;
    static constexpr int kVerticalMargin = 1;

private:
    QString widest_;
};

QLabel* makeLabel(DialogLayout& layout, const QString& text, int x, int y, int w, int h);
QGroupBox* makeGroup(DialogLayout& layout, const QString& title, int x, int y, int w, int h);
// A one-line text box; a read-only one can be selected and copied from.
// With `widestText` its rectangle holds that text whole.
TextBox* makeLineEdit(DialogLayout& layout, bool readOnly, int x, int y, int w, int h,
                      const QString& widestText = {});
// A push button that Enter never presses unless it is the dialog's default.
QPushButton* makeButton(DialogLayout& layout, const QString& text, int x, int y, int w, int h,
                        bool isDefault = false);
QCheckBox* makeCheckBox(DialogLayout& layout, const QString& text, int x, int y, int w, int h);
// A bordered list with a vertical scroll bar and one selection; an entry
// too long for it shows its whole text as its tooltip.
QListView* makeList(DialogLayout& layout, TextListModel* model, int x, int y, int w, int h);
// A drop-down list (not editable), `closedHeight` units high when closed;
// open, its list shows the rest of its `h` units (at least `minRows` rows).
QComboBox* makeDropDown(DialogLayout& layout, TextListModel* model, int x, int y, int w, int h,
                        int closedHeight = 14, int minRows = 1);
// A multi-line text field; `oneRow` makes it a one-row field that scrolls sideways.
QPlainTextEdit* makeTextField(DialogLayout& layout, bool oneRow, int x, int y, int w, int h);
// An unfilled black frame.
QFrame* makeBlackFrame(DialogLayout& layout, int x, int y, int w, int h);

// Sets a one-line box's text, showing its start (as a box filled by the
// program does), when it differs from what the box holds.
void setBoxText(QLineEdit& box, const QString& text);

}  // namespace orvale::ui
