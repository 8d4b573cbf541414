// Texts between the editor's 8-bit strings and Qt's strings. Every 8-bit
// text is shown character by character by value (Latin-1, character c is
// U+0000 + c), and read back the same way, so that no code page ever
// changes a byte of a record; a character beyond U+00FF typed into an 8-bit
// field becomes "?".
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

}  // namespace orvale::ui
