// The command line of the orvale executable: `orvale [GAME_FOLDER]`.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvale::ui {

struct CommandLine {
    bool help = false;              // -h or --help: print the usage and end
    std::optional<QString> folder;  // the game folder to open for this run
    QString error;                  // not empty: what is wrong with the line
};

// `arguments` as QCoreApplication gives them, the program's name first and
// Qt's own options already taken out.
[[nodiscard]] CommandLine parseCommandLine(const QStringList& arguments);

// True when the line asks for the usage; looked at before Qt starts, so that
// --help works without a display.
[[nodiscard]] bool asksForHelp(const QStringList& arguments);

// What `orvale --help` prints.
[[nodiscard]] QString usageText();

}  // namespace orvale::ui
