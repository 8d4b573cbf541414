/*
 * Sorts the arguments after the program's name into a help request, one game folder or an error
 * text. Two functions walk the same list with the same help test: one answers early whether help
 * is wanted, the other does the full parse and stops at the first error. In both, "--" ends the
 * options.
 */
#include "ui/command_line.h"

namespace orvale::ui {

namespace {

bool isHelp(const QString& argument)
{
    return argument == QLatin1String("-h") || argument == QLatin1String("--help");
}

}  // namespace

bool asksForHelp(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--")) return false;
        // Errors are not looked for here: "--bad -h" gives true, while parseCommandLine stops at
        // "--bad" with help still false.
        if (isHelp(arguments[i])) return true;
    }
    return false;
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Only the first "--" is a separator. A later one is an ordinary argument, so "-- --"
        // opens a folder named "--".
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && isHelp(argument)) {
            line.help = true;
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // A lone "-" has size 1 and is taken as a folder name instead.
            line.error = QStringLiteral("unknown option %1").arg(argument);
            return line;
        } else if (line.folder) {
            line.error = QStringLiteral("only one game folder can be given");
            return line;
        } else if (argument.isEmpty()) {
            // An empty argument is refused, not treated as if no folder had been given.
            line.error = QStringLiteral("the game folder is empty");
            return line;
        } else {
            line.folder = argument;
        }
    }
    return line;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: orvale [GAME_FOLDER]\n"
        "\n"
        "Opens the editor for the ancillaries of an RTW game or mod.\n"
        "\n"
        "GAME_FOLDER is the game's or the mod's install folder, the one that holds\n"
        "data/export_descr_ancillaries.txt. It is opened for this run only: the\n"
        "folder remembered in the settings file stays as it is. Without\n"
        "GAME_FOLDER the editor opens the remembered folder, or the working\n"
        "directory when none is remembered. \"Change\" in the window chooses\n"
        "another folder and remembers it.\n"
        "\n"
        "The settings file is tamsel.ini in the working directory (a Tamsel.ini\n"
        "there, in any letter case, is read and written instead).\n"
        "\n"
        "Options:\n"
        "  -h, --help  print this text and end\n");
}

}  // namespace orvale::ui
