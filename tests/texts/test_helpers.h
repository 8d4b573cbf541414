// Helpers shared by the tests of the display-text file and new ancillaries.
#pragma once

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/window_services.h"

namespace orvale::test {

// UTF-16LE bytes of `units`, written out independently of the code under test.
inline std::string bytesOf(std::u16string_view units, bool withBom)
{
    std::string out = withBom ? std::string("\xFF\xFE") : std::string();
    for (const char16_t u : units) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>((u >> 8) & 0xFF));
    }
    return out;
}

// The code units of UTF-16LE bytes that begin with the mark FF FE (which
// is not among them); bytes without the mark give "<no byte-order mark>".
inline std::u16string unitsOf(std::string_view bytes)
{
    if (bytes.substr(0, 2) != "\xFF\xFE") return u"<no byte-order mark>";
    std::u16string out;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                            (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return out;
}

// Code units as 8-bit text for a test's messages: each beyond U+00FF as "?".
inline std::string narrow(std::u16string_view units)
{
    std::string out;
    for (const char16_t u : units) out.push_back(u <= 0xFF ? static_cast<char>(u) : '?');
    return out;
}

// Code units of `text` by value (each char is U+0000 + its value).
inline std::u16string units(std::string_view text)
{
    std::u16string out;
    for (const char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

// Records the messages shown; answers every question with `answer`.
class RecordingWindow : public WindowServices {
public:
    std::vector<std::string> messages;
    int repaints = 0;
    bool answer = true;

    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    bool askYesNo(std::string_view question) override
    {
        messages.emplace_back(question);
        return answer;
    }
    void repaintPreview() override { ++repaints; }
    std::optional<std::string> chooseFolder(std::string_view) override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile(const OpenFileRequest&) override { return std::nullopt; }
};

}  // namespace orvale::test
