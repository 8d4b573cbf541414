/*
 * Builds a fixed dialog by registering its controls with a local DialogLayout in dialog units; one
 * apply() call then gives them their pixel sizes. The layout object is needed only during
 * construction, since the controls are children of the dialog.
 */
#include "ui/about_box.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "ui/app_icon.h"
#include "ui/controls.h"
#include "ui/dialog_layout.h"

namespace orvale::ui {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Orvale"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("aboutBox"));

    DialogLayout layout(this, 235, 79);
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setAlignment(Qt::AlignCenter);
    layout.place(icon, {11, 17, 20, 20}, Fit::None);

    makeLabel(layout, QStringLiteral("Orvale Version 1.03\nA Brimwick Project"), 40, 10, 170, 28)
        ->setObjectName(QStringLiteral("aboutText"));
    makeLabel(layout, QStringLiteral("Copyright (C) 2026 Brimwick"), 37, 47, 119, 8)
        ->setObjectName(QStringLiteral("aboutNotice"));
    QPushButton* ok = makeButton(layout, QStringLiteral("OK"), 178, 7, 50, 16, true);
    ok->setObjectName(QStringLiteral("aboutOk"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout.apply();
    // The label has its final size only after apply(). Horizontal and vertical units scale
    // separately, so the 20 x 20 rectangle need not be square in pixels; the shorter side keeps
    // the picture inside it.
    const int side = std::min(icon->width(), icon->height());
    icon->setPixmap(applicationIcon().pixmap(side, side));
}

}  // namespace orvale::ui
