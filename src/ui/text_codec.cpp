/*
 * Turns file names and messages into display text. messageText cuts a message at each occurrence
 * of the game folder, because paths and the other words are decoded differently.
 */
#include "ui/text_codec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

namespace orvale::ui {

QString fromFileName(std::string_view name)
{
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

QString nativePath(std::string_view path)
{
    QString shown = fromFileName(path);
    // The game's separator separates on every system the editor runs on.
    shown.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::toNativeSeparators(shown);
}

QString messageText(std::string_view message, std::string_view gameFolder)
{
    QString shown;
    std::size_t from = 0;
    // An empty folder would match at every position, so the whole message is then shown by value.
    if (!gameFolder.empty()) {
        for (std::size_t at = message.find(gameFolder); at != std::string_view::npos;
             at = message.find(gameFolder, from)) {
            // The scan starts behind the folder, so a blank inside the folder's own name does not
            // end the path.
            std::size_t end = at + gameFolder.size();
            while (end < message.size() && message[end] != ' ' && message[end] != '\n' && message[end] != '\r') ++end;
            shown += fromBytes(message.substr(from, at - from));
            shown += nativePath(message.substr(at, end - at));
            from = end;
        }
    }
    shown += fromBytes(message.substr(from));
    return shown;
}

}  // namespace orvale::ui
