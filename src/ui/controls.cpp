/*
 * Creates and configures the widgets of a window as children of layout.window() and records each
 * one's rectangle with the layout; their pixel geometry is set later, by DialogLayout::apply().
 * The Fit value handed over decides whether apply() consults a widget's sizeHint(). The overrides
 * here answer it by measuring the style's frame on a probe rectangle and adding the size of the
 * text. Those hints can enlarge the whole window, so whatever changes them (font, margins, style
 * sheet, text) has to be set before apply().
 */
#include "ui/controls.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOption>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <cmath>

#include "ui/dialog_layout.h"
#include "ui/text_list_model.h"

namespace orvale::ui {

namespace {

// A probe rectangle, large enough for any style's frame.
const QRect kProbe(0, 0, 1000, 1000);

// The style is asked for the contents of kProbe, and what is missing from it is the frame:
// contents of 990 x 992 mean a frame of 10 x 8, both sides together.
QSize frameAround(const QRect& contents)
{
    return {kProbe.width() - contents.width(), kProbe.height() - contents.height()};
}

// With TextShowMnemonic the "&" of a shortcut is not counted as a visible character, and line
// breaks start new lines. Fractions are rounded up, since cutting 41.2 to 41 could clip the last
// character.
QSize textSize(const QFont& font, const QString& text)
{
    const QSizeF size = QFontMetricsF(font).size(Qt::TextShowMnemonic, text);
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

// A list entry that its list cuts shows its whole text as its tooltip;
// other entries show what their list offers for every entry.
class EntryTipDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() == QEvent::ToolTip && index.isValid()) {
            // The option that comes in is const and does not yet carry this entry's text and font;
            // initStyleOption fills both into the copy, so the measurement uses what is really
            // painted.
            QStyleOptionViewItem item = option;
            initStyleOption(&item, index);
            const QStyle* style = view->style();
            // The text is drawn inside the text rectangle less a margin on either side.
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, view) + 1;
            const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
            // With a text rectangle of 100 pixels and a margin of 3, 94 pixels remain: an entry 95
            // wide gets the tooltip, one 94 wide goes to the base class.
            if (QFontMetricsF(item.font).horizontalAdvance(item.text) > text.width() - 2 * margin) {
                // The tooltip is tied to the entry's rectangle in the viewport, so it disappears
                // when the mouse moves on to another entry.
                QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

}  // namespace

QSize DialogButton::sizeHint() const
{
    // The hint is asked for before the window is shown, when style sheet and final font may not
    // have been applied yet; polishing first makes the measurement match the later drawing.
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = kProbe;
    return textSize(font(), text()) + frameAround(style()->subElementRect(QStyle::SE_PushButtonContents, &option, this));
}

QSize DialogCheckBox::sizeHint() const
{
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = kProbe;
    const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    const QSize text = textSize(font(), this->text());
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    // The contents rectangle starts after the indicator and its spacing, so the width missing from
    // the probe covers both. The height is that of the taller part, text or indicator.
    return {text.width() + kProbe.width() - contents.width(), std::max(text.height(), indicator)};
}

QSize TextBox::sizeHint() const
{
    ensurePolished();
    QStyleOptionFrame option;
    initStyleOption(&option);
    option.rect = kProbe;
    const QSize frame = frameAround(style()->subElementRect(QStyle::SE_LineEditContents, &option, this));
    const QMargins margins = textMargins();
    // Without a widest text the width is just Qt's usual hint; makeLineEdit then asks for
    // Fit::Height, so it does not influence the layout.
    const int width = widest_.isEmpty() ? QLineEdit::sizeHint().width()
                                        : textSize(font(), widest_).width() + 2 * kHorizontalMargin +
                                              margins.left() + margins.right() + frame.width();
    const int height = QFontMetrics(font()).height() + 2 * kVerticalMargin + margins.top() + margins.bottom() +
                       frame.height();
    return {width, height};
}

// Works on the box's current rectangle, not on the probe, so the result is meaningful only once
// the layout has been applied. The margins removed here are the ones sizeHint() adds and have to
// stay in step with it.
QRect TextBox::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.marginsRemoved(textMargins())
        .adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

QLabel* makeLabel(DialogLayout& layout, const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, layout.window());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Plain text keeps Qt from reading characters such as "<" in a label as markup.
    label->setTextFormat(Qt::PlainText);
    layout.place(label, {x, y, w, h}, Fit::Whole);
    return label;
}

QGroupBox* makeGroup(DialogLayout& layout, const QString& title, int x, int y, int w, int h)
{
    auto* group = new QGroupBox(title, layout.window());
    group->setFocusPolicy(Qt::NoFocus);
#ifndef Q_OS_WIN
    // The title stands on the frame's top line, as on the platform the
    // layout was drawn for, rather than above it, so that the frame keeps
    // to its rectangle.
    const int half = QFontMetrics(group->font()).height() / 2;
    // Half the title's height is left free above the border, so that the line runs through the
    // middle of the title: a font 15 pixels high gives a margin of 7.
    group->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: %1px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; }")
                             .arg(half));
#endif
    layout.place(group, {x, y, w, h}, Fit::None);
    return group;
}

TextBox* makeLineEdit(DialogLayout& layout, bool readOnly, int x, int y, int w, int h, const QString& widestText)
{
    auto* edit = new TextBox(layout.window());
    edit->setReadOnly(readOnly);
    edit->setTextMargins(1, 0, 1, 0);
    edit->setWidestText(widestText);
    // A known widest text makes the width binding too, so the window grows until that text fits.
    layout.place(edit, {x, y, w, h}, widestText.isEmpty() ? Fit::Height : Fit::Whole);
    return edit;
}

QPushButton* makeButton(DialogLayout& layout, const QString& text, int x, int y, int w, int h, bool isDefault)
{
    auto* button = new DialogButton(text, layout.window());
    // Qt turns autoDefault on for buttons inside a dialog, which would let a focused button take
    // Enter; it is therefore set explicitly for both kinds.
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    layout.place(button, {x, y, w, h}, Fit::Whole);
    return button;
}

QCheckBox* makeCheckBox(DialogLayout& layout, const QString& text, int x, int y, int w, int h)
{
    auto* box = new DialogCheckBox(text, layout.window());
#ifndef Q_OS_WIN
    box->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; }"));
#endif
    layout.place(box, {x, y, w, h}, Fit::Whole);
    return box;
}

QListView* makeList(DialogLayout& layout, TextListModel* model, int x, int y, int w, int h)
{
    auto* list = new QListView(layout.window());
    // The view does not take ownership of the model, so the caller has to keep it alive as long as
    // the list uses it. The same holds for the delegate, which is why the list is made its parent.
    list->setModel(model);
    list->setItemDelegate(new EntryTipDelegate(list));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Uniform sizes let the view measure one entry for all, and batches of 256 keep a long list
    // from blocking the window while it is laid out.
    list->setUniformItemSizes(true);
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(256);
    layout.place(list, {x, y, w, h}, Fit::None);
    return list;
}

QComboBox* makeDropDown(DialogLayout& layout, TextListModel* model, int x, int y, int w, int h, int closedHeight,
                        int minRows)
{
    auto* box = new QComboBox(layout.window());
    box->setModel(model);
    box->setEditable(false);
    // Under this policy the hint's width follows the minimum length set below, not the longest
    // entry in the model.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(1);
    // The list drops below the box, as many rows as the layout gives it, and
    // scrolls; some styles would otherwise open it as a menu over the whole
    // screen, whatever the number of rows asked for.
    box->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    if (auto* view = qobject_cast<QListView*>(box->view())) {
        view->setUniformItemSizes(true);
        view->setItemDelegate(new EntryTipDelegate(view));
    }
    layout.placeDropDown(box, {x, y, w, h}, closedHeight, minRows);
    return box;
}

QPlainTextEdit* makeTextField(DialogLayout& layout, bool oneRow, int x, int y, int w, int h)
{
    auto* field = new QPlainTextEdit(layout.window());
    // Tab moves to the next control instead of typing a tab character into the text.
    field->setTabChangesFocus(true);
    if (oneRow) {
        field->setLineWrapMode(QPlainTextEdit::NoWrap);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The document's default margin is larger and would take too much of the height of a
        // one-row field.
        field->document()->setDocumentMargin(1);
    } else {
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    layout.place(field, {x, y, w, h}, Fit::None);
    return field;
}

QFrame* makeBlackFrame(DialogLayout& layout, int x, int y, int w, int h)
{
    auto* frame = new QFrame(layout.window());
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    layout.place(frame, {x, y, w, h}, Fit::None);
    return frame;
}

void setBoxText(QLineEdit& box, const QString& text)
{
    // An unchanged text is left alone, because setText would drop the user's cursor position,
    // selection and undo history.
    if (box.text() == text) return;
    box.setText(text);
    box.setCursorPosition(0);
}

}  // namespace orvale::ui
