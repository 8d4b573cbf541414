/*
 * Starts Qt, names the application and runs the main window modally, with exit code 0 however the
 * window was closed.
 */
#include "ui/editor_app.h"

#include "ui/app_icon.h"
#include "ui/main_window.h"

namespace orvale::ui {

void nameApplication()
{
    QApplication::setApplicationName(QStringLiteral("orvale"));
    QApplication::setApplicationVersion(QStringLiteral("1.03"));
    QApplication::setOrganizationName(QStringLiteral("Brimwick"));
    QApplication::setDesktopFileName(QStringLiteral("orvale"));
    QApplication::setWindowIcon(applicationIcon());
}

EditorApp::EditorApp(int& argc, char** argv) : app_(argc, argv)
{
    nameApplication();
}

int EditorApp::run(std::optional<std::string> gameFolder)
{
    auto window = std::make_unique<MainWindow>();
    window->initialise(std::move(gameFolder));
    window->exec();
    // The window must go while app_ still exists, because its destructor takes its event filter
    // off qApp.
    window.reset();
    return 0;
}

}  // namespace orvale::ui
