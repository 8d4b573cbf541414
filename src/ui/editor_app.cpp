#include "ui/editor_app.h"

#include "ui/app_icon.h"
#include "ui/main_window.h"
#include "ui/qt_window_services.h"

namespace orvale::ui {

EditorApp::EditorApp(int& argc, char** argv) : app_(argc, argv)
{
    QApplication::setApplicationName(QStringLiteral("orvale"));
    QApplication::setApplicationDisplayName(kApplicationTitle);
    QApplication::setApplicationVersion(QStringLiteral("1.03"));
    QApplication::setOrganizationName(QStringLiteral("Brimwick"));
    QApplication::setDesktopFileName(QStringLiteral("orvale"));
    QApplication::setWindowIcon(applicationIcon());
}

int EditorApp::run()
{
    auto window = std::make_unique<MainWindow>();
    window->initialise();
    window->exec();
    window.reset();
    return 0;
}

}  // namespace orvale::ui
