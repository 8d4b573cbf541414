// Texts between the editor's 8-bit strings and Qt's strings. Every 8-bit
// text of the game's files is shown character by character by value
// (Latin-1, character c is U+0000 + c), and read back the same way, so that
// no code page ever changes a byte of a record; a character beyond U+00FF
// typed into an 8-bit field becomes "?". Folder and file names are another
// matter: they are in the system's own encoding of file names (UTF-8 on
// Linux and macOS), as the folder chooser and the command line give them.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace orvale::ui {

[[nodiscard]] inline QString fromBytes(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string toBytes(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

[[nodiscard]] inline QString fromUnits(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::u16string toUnits(const QString& text)
{
    return text.toStdU16String();
}

// A folder or file name, as the system encodes file names.
[[nodiscard]] QString fromFileName(std::string_view name);

// A path as the user's system writes it: in its encoding of file names and
// with its own separators (the game's "\" as "/" where "/" separates).
[[nodiscard]] QString nativePath(std::string_view path);

// A message as the user reads it: its fixed words and any text of the
// game's files by value, and every path in it, from `gameFolder` to the
// next blank, line end or end of the text, by nativePath (a data path
// appended to the folder holds no blank).
[[nodiscard]] QString messageText(std::string_view message, std::string_view gameFolder);

}  // namespace orvale::ui
