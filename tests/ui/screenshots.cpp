// Takes the pictures of the window and its dialogs that the README shows:
//   ui_screenshots GAME_FOLDER OUTPUT_FOLDER
// opens the main window on GAME_FOLDER and saves main-window.png,
// edit-trigger.png, edit-descriptions.png and new-ancillary.png in
// OUTPUT_FOLDER, each as the window system shows it (run it on a real
// display, or under Xvfb with the xcb platform: `make screenshots`).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdio>

#include "ui/editor_app.h"
#include "ui/main_window.h"

using namespace orvale::ui;

namespace {

bool save(QWidget& window, const QString& path)
{
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    QTest::qWait(300);  // the paints after exposure
    const QPixmap picture = window.screen()->grabWindow(window.winId());
    const bool saved = picture.save(path);
    std::printf("%s: %d x %d%s\n", qPrintable(path), picture.width(), picture.height(), saved ? "" : " NOT SAVED");
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    nameApplication();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: ui_screenshots GAME_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    const QString game = QDir(arguments[1]).absolutePath();
    const QDir output(arguments[2]);

    MainWindow window;
    window.initialise(QFile::encodeName(QDir::toNativeSeparators(game)).toStdString());
    window.show();
    bool ok = save(window, output.filePath(QStringLiteral("main-window.png")));

    QString next;
    window.setDialogRunner([&](QDialog& dialog) {
        dialog.show();
        ok = save(dialog, output.filePath(next)) && ok;
        dialog.reject();
        return int{QDialog::Rejected};
    });
    const MainWindow::Controls& c = window.controls();
    const std::pair<QPushButton*, QString> dialogs[] = {
        {c.editTriggerButton, QStringLiteral("edit-trigger.png")},
        {c.editDescriptionsButton, QStringLiteral("edit-descriptions.png")},
        {c.newAncillaryButton, QStringLiteral("new-ancillary.png")},
    };
    for (const auto& [button, file] : dialogs) {
        next = file;
        button->click();
    }
    return ok ? 0 : 1;
}
