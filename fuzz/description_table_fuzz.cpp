// The display-text table over arbitrary file bytes and keys: loading,
// finding three entries and writing new texts into them. Each key is found
// where a plain search of the decoded text finds it first off the comment
// lines (those beginning with "¬"), with a text
// that is the stretch of the file it claims; with nothing changed nothing is
// written; new texts written in are read back as written (of slots that
// share a key, the first changed one's), every code unit
// before the first edited text is kept, and a second save has nothing to do.
//
// Input: up to three lines (each ended by "\n") giving the key names of the
// name, description and effects entries, then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "texts/description_table.h"
#include "texts/text_encoding.h"

namespace {

using namespace orvale;

void check(bool ok)
{
    if (!ok) std::abort();
}

std::u16string decode(std::string_view bytes)
{
    std::u16string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    } else {
        for (const char c : bytes) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string keys[3];
    for (std::string& key : keys) {
        const std::size_t end = input.find('\n');
        if (end == std::string_view::npos) break;
        key = std::string(input.substr(0, end));
        input.remove_prefix(end + 1);
    }

    DescriptionTable table;
    table.LoadFromBytes(input);
    const std::u16string text = decode(input);
    check(table.text() == text);
    check(table.size() == text.size());

    // The encoding the table holds is the one told from the same bytes, and
    // only the forms it reads faithfully are ones it would rewrite.
    const DetectedEncoding detected = detectTextEncoding(input);
    check(table.encoding() == detected.encoding);
    check(!detected.name.empty());
    if (detected.encoding == TextEncoding::Utf16LeWithMark) check(input.size() % 2 == 0 && table.hadByteOrderMark());
    if (detected.encoding == TextEncoding::EightBit) check(!table.hadByteOrderMark());

    const EntrySlot slots[3] = {EntrySlot::Name, EntrySlot::Description, EntrySlot::Effects};
    const EntryKind kinds[3] = {EntryKind::NameEntry, EntryKind::TextEntry, EntryKind::TextEntry};
    for (int s = 0; s < 3; ++s) {
        std::u16string key = u"{";
        for (const char c : keys[s]) key.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        key += u'}';
        // The first occurrence not on a comment line (one that begins with "¬").
        std::size_t expected = text.find(key);
        while (expected != std::u16string::npos) {
            const std::size_t lineEnd = text.find_last_of(u"\r\n", expected);
            const std::size_t lineStart = lineEnd == std::u16string::npos ? 0 : lineEnd + 1;
            if (text[lineStart] != u'\u00AC') break;
            expected = text.find(key, expected + 1);
        }
        const FoundEntry e = table.FindEntry(slots[s], keys[s], kinds[s]);
        check(e.found == (expected != std::u16string::npos));
        check(e.text.has_value() == e.found);
        if (!e.found) {
            check(!table.position(slots[s]).has_value());
            check(e.keyText == key);
            continue;
        }
        check(table.position(slots[s]) == expected);
        check(text.compare(expected, e.keyText.size(), e.keyText) == 0);
        if (kinds[s] == EntryKind::TextEntry) check(e.keyText == key);
        check(e.text->find_first_of(u"\r\n") == std::u16string::npos);
    }

    // Found texts are the stretches of the text they claim, and hold neither
    // a line end nor a "{".
    DescriptionFields fields;
    std::u16string* texts[3] = {&fields.nameText, &fields.descriptionText, &fields.effectsText};
    std::u16string* keyFields[3] = {&fields.nameKey, &fields.descriptionKey, &fields.effectsKey};
    std::size_t firstEdit = text.size();
    std::optional<std::u16string> loaded[3];  // each slot's text as found
    for (int s = 0; s < 3; ++s) {
        const FoundEntry e = table.FindEntry(slots[s], keys[s], kinds[s]);
        *keyFields[s] = e.keyText;
        if (kinds[s] == EntryKind::NameEntry) *keyFields[s] = u"{" + widenByValue(keys[s]) + u"}";
        if (!e.found) continue;
        *texts[s] = *e.text;
        loaded[s] = *e.text;
        const auto span = table.textSpan(slots[s]);
        check(span.has_value() && span->first <= span->second && span->second <= text.size());
        check(text.compare(span->first, span->second - span->first, *e.text) == 0);
        check(e.text->find_first_of(u"\r\n{") == std::u16string::npos);
        check(span->first > *table.position(slots[s]));
        firstEdit = std::min(firstEdit, span->first);
    }
    check(!table.RewriteToBytes(fields).has_value());

    // Key names that hold neither a blank nor a brace are read back as they
    // were written; others may overlap their own text.
    bool plainKeys = true;
    for (const std::string& key : keys)
        plainKeys = plainKeys && !key.empty() && key.find_first_of(" \t\n\v\f\r{}") == std::string::npos;
    if (!plainKeys) return 0;

    const std::u16string written[3] = {u"n\u2026 x", u"\U0001F600 d", u"\xD800" u"e\u00A0"};
    for (int s = 0; s < 3; ++s) *texts[s] = written[s];
    const std::optional<std::string> out = table.RewriteToBytes(fields);
    check(out.has_value() && out->compare(0, 2, "\xFF\xFE") == 0);
    DescriptionTable back;
    back.LoadFromBytes(*out);
    const std::u16string after = back.text();
    check(after.compare(0, firstEdit, text, 0, firstEdit) == 0);
    DescriptionFields again = fields;
    std::u16string* againTexts[3] = {&again.nameText, &again.descriptionText, &again.effectsText};
    for (int s = 0; s < 3; ++s) {
        const FoundEntry e = back.FindEntry(slots[s], keys[s], kinds[s]);
        check(e.found);
        // Slots of one key hold the text of the first of them that was
        // changed (a text written as it was found is no change).
        int first = -1;
        for (int t = 0; t < 3 && first < 0; ++t)
            if (keys[t] == keys[s] && loaded[t] != written[t]) first = t;
        check(first >= 0 ? *e.text == written[first] : *e.text == *loaded[s]);
        *againTexts[s] = *e.text;
    }
    check(!back.RewriteToBytes(again).has_value());
    return 0;
}
