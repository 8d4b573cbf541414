#include "ui/about_box.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "ui/app_icon.h"
#include "ui/controls.h"
#include "ui/dialog_units.h"

namespace orvale::ui {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Orvale"));
    setFont(dialogFont());
    setFixedSize(dialogSize(235, 79));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("aboutBox"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    const QRect iconRect = dialogRect(11, 17, 20, 20);
    icon->setGeometry(iconRect);
    const int side = std::min(iconRect.width(), iconRect.height());
    icon->setPixmap(applicationIcon().pixmap(side, side));
    icon->setAlignment(Qt::AlignCenter);

    makeLabel(this, QStringLiteral("Orvale Version 1.03\nA Brimwick Project"), 40, 10, 170, 28)
        ->setObjectName(QStringLiteral("aboutText"));
    makeLabel(this, QStringLiteral("Copyright (C) 2026 Brimwick"), 37, 47, 119, 8)
        ->setObjectName(QStringLiteral("aboutNotice"));
    QPushButton* ok = makeButton(this, QStringLiteral("OK"), 178, 7, 50, 16, true);
    ok->setObjectName(QStringLiteral("aboutOk"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace orvale::ui
