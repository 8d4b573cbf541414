// orvale: the editor for the ancillaries of an RTW game folder.
//   orvale [GAME_FOLDER]   opens GAME_FOLDER for this run (see --help)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

#include "ui/command_line.h"
#include "ui/editor_app.h"

int main(int argc, char** argv)
{
    QStringList raw;
    for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    if (orvale::ui::asksForHelp(raw)) {
        std::fputs(orvale::ui::usageText().toLocal8Bit().constData(), stdout);
        return 0;
    }

    orvale::ui::EditorApp app(argc, argv);
    // Qt has taken its own options (-platform, -style, ...) out by now.
    const orvale::ui::CommandLine line = orvale::ui::parseCommandLine(QCoreApplication::arguments());
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "orvale: %s\nTry 'orvale --help'.\n", line.error.toLocal8Bit().constData());
        return 2;
    }
    std::optional<std::string> folder;
    if (line.folder) {
        const QString absolute = QDir::cleanPath(QFileInfo(*line.folder).absoluteFilePath());
        folder = QFile::encodeName(QDir::toNativeSeparators(absolute)).toStdString();
    }
    return app.run(std::move(folder));
}
