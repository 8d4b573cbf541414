#include "ui/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "ui/dialog_units.h"
#include "ui/text_list_model.h"

namespace orvale::ui {

QFont dialogFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(dialogRect(x, y, w, h));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QGroupBox* makeGroup(QWidget* parent, const QString& title, int x, int y, int w, int h)
{
    auto* group = new QGroupBox(title, parent);
    group->setGeometry(dialogRect(x, y, w, h));
    group->setFocusPolicy(Qt::NoFocus);
#ifndef Q_OS_WIN
    // The title stands on the frame's top line, as on the platform the
    // layout was drawn for, rather than above it, so that the frame keeps
    // to its rectangle.
    group->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; }"));
#endif
    return group;
}

QLineEdit* makeLineEdit(QWidget* parent, bool readOnly, int x, int y, int w, int h)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(dialogRect(x, y, w, h));
    edit->setReadOnly(readOnly);
    edit->setTextMargins(1, 0, 1, 0);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const QString& text, int x, int y, int w, int h, bool isDefault)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(dialogRect(x, y, w, h));
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    return button;
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
    auto* box = new QCheckBox(text, parent);
    box->setGeometry(dialogRect(x, y, w, h));
#ifndef Q_OS_WIN
    box->setStyleSheet(QStringLiteral("QCheckBox { spacing: 3px; }"));
#endif
    return box;
}

QListView* makeList(QWidget* parent, TextListModel* model, int x, int y, int w, int h)
{
    auto* list = new QListView(parent);
    list->setGeometry(dialogRect(x, y, w, h));
    list->setModel(model);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    list->setLayoutMode(QListView::Batched);
    list->setBatchSize(256);
    return list;
}

QComboBox* makeDropDown(QWidget* parent, TextListModel* model, int x, int y, int w, int h)
{
    auto* box = new QComboBox(parent);
    box->setModel(model);
    box->setEditable(false);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(1);
    if (auto* view = qobject_cast<QListView*>(box->view())) view->setUniformItemSizes(true);
    // Closed, a drop-down list is one text row high; open, it shows up to
    // the height of its template rectangle.
    const QRect closed = dialogRect(x, y, w, 14);
    box->setGeometry(closed);
    const int rowPixels = std::max(1, box->fontMetrics().height() + 2);
    box->setMaxVisibleItems(std::max(1, (dialogRect(x, y, w, h).height() - closed.height()) / rowPixels));
    return box;
}

QPlainTextEdit* makeTextField(QWidget* parent, bool oneRow, int x, int y, int w, int h)
{
    auto* field = new QPlainTextEdit(parent);
    field->setGeometry(dialogRect(x, y, w, h));
    field->setTabChangesFocus(true);
    if (oneRow) {
        field->setLineWrapMode(QPlainTextEdit::NoWrap);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->document()->setDocumentMargin(1);
    } else {
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    return field;
}

QFrame* makeBlackFrame(QWidget* parent, int x, int y, int w, int h)
{
    auto* frame = new QFrame(parent);
    frame->setGeometry(dialogRect(x, y, w, h));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(palette);
    return frame;
}

}  // namespace orvale::ui
