#include "ui/app_icon.h"

#include <QPixmap>

// The icon is compiled into the library; a static library's resources are
// registered by name before their first use.
static void registerResources()
{
    Q_INIT_RESOURCE(ui);
}

namespace orvale::ui {

QIcon applicationIcon()
{
    static const QIcon icon = [] {
        registerResources();
        QIcon made;
        const QPixmap full(QStringLiteral(":/orvale/orvale.png"));
        for (const int side : {16, 24, 32, 48, 64, 128, 256}) {
            made.addPixmap(full.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
        return made;
    }();
    return icon;
}

}  // namespace orvale::ui
