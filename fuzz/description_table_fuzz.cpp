// The display-text table over arbitrary file bytes and keys: loading,
// finding three entries and rewriting them must keep every code unit that
// lies outside the removed spans, in order, and find each key exactly where
// a plain search of the decoded text finds it.
//
// Input: up to three lines (each ended by "\n") giving the key names of the
// name, description and effects entries, then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

std::string encode(std::u16string_view text)
{
    std::string out;
    for (const char16_t u : text) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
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
        const std::size_t expected = text.find(key);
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

    // Naive spans from the recorded positions.
    std::vector<bool> removed(text.size(), false);
    for (const EntrySlot slot : slots) {
        if (const auto p = table.position(slot)) {
            check(text[*p] == u'{');
            std::size_t end = text.find(u'{', *p + 1);
            if (end == std::u16string::npos) end = text.size();
            for (std::size_t i = *p; i < end; ++i) removed[i] = true;
        }
    }
    std::u16string kept;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!removed[i]) kept.push_back(text[i]);

    const DescriptionFields fields{u"{k}", u"n\u2026", u"{d}", u"\U0001F600", u"{e}", u"\xD800"};
    const std::string out = table.RewriteToBytes(fields);
    const std::u16string block =
        fields.nameKey + u" " + fields.nameText + u"\r\n\r\n" + fields.descriptionKey + u"\r\n" +
        fields.descriptionText + u"\r\n\r\n" + fields.effectsKey + u"\r\n" + fields.effectsText + u"\r\n";
    check(out == "\xFF\xFE" + encode(kept) + encode(DescriptionTable::separator()) + encode(block));

    // What was written loads back as the kept text followed by the new block.
    DescriptionTable back;
    back.LoadFromBytes(out);
    check(back.text() == kept + DescriptionTable::separator() + block);
    return 0;
}
