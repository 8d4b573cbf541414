#include "texts/descriptions_dialog_state.h"

#include <algorithm>

#include "platform/replace_file.h"
#include "workspace/window_services.h"

namespace orvale {

namespace {

std::string_view leading(std::string_view text, std::size_t maxChars) noexcept
{
    return text.substr(0, std::min(text.size(), maxChars));
}

constexpr std::size_t slotIndex(EntrySlot slot) noexcept { return static_cast<std::size_t>(slot); }

constexpr std::string_view kFieldNames[3] = {"The display name", "The description", "The effects description"};

// The text with its line breaks as "\n": CR LF, CR and LF, and also U+2028
// and U+2029 when `separators` is set.
std::u16string notationFor(std::u16string_view text, bool separators)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n' || (separators && (c == u'\u2028' || c == u'\u2029'))) {
            out += u"\\n";
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::u16string withLineBreakNotation(std::u16string_view text) { return notationFor(text, true); }

std::u16string mergeTypedText(std::u16string_view loaded, std::u16string_view shownAtLoad, std::u16string_view now)
{
    if (now == shownAtLoad) return std::u16string(loaded);
    if (shownAtLoad.size() != loaded.size()) return withLineBreakNotation(now);
    const std::size_t shorter = std::min(shownAtLoad.size(), now.size());
    std::size_t start = 0;
    while (start < shorter && shownAtLoad[start] == now[start]) ++start;
    std::size_t end = 0;
    while (end < shorter - start && shownAtLoad[shownAtLoad.size() - 1 - end] == now[now.size() - 1 - end]) ++end;
    std::u16string merged(loaded.substr(0, start));
    merged += withLineBreakNotation(now.substr(start, now.size() - start - end));
    merged += loaded.substr(loaded.size() - end);
    return merged;
}

DescriptionsDialogState::DescriptionsDialogState(std::string_view gameFolder, std::string_view nameKeyName,
                                                 std::string_view descriptionKeyName,
                                                 std::string_view effectsKeyName)
    : path_(std::string(gameFolder) + std::string(kDescriptionsFileName)),
      nameKeyName_(nameKeyName),
      descriptionKeyName_(leading(descriptionKeyName, kMaxKeyNameChars)),
      effectsKeyName_(leading(effectsKeyName, kMaxKeyNameChars))
{
}

bool DescriptionsDialogState::Open(WindowServices& services)
{
    fields_ = DescriptionFields{};
    loaded_ = DescriptionFields{};
    (void)table_.Load(path_);
    // A file the game cannot read as it stands is not shown for editing: its
    // texts would show garbled, and a Save would ruin it.
    if (const std::optional<std::string> problem = table_.loadProblem(path_)) {
        services.showMessage(*problem);
        return false;
    }
    FoundEntry name = table_.FindEntry(EntrySlot::Name, nameKeyName_, EntryKind::NameEntry);
    fields_.nameKey = std::move(name.keyText);
    if (name.text) fields_.nameText = std::move(*name.text);

    FoundEntry description = table_.FindEntry(EntrySlot::Description, descriptionKeyName_, EntryKind::TextEntry);
    fields_.descriptionKey = std::move(description.keyText);
    if (description.text) fields_.descriptionText = std::move(*description.text);

    FoundEntry effects = table_.FindEntry(EntrySlot::Effects, effectsKeyName_, EntryKind::TextEntry);
    fields_.effectsKey = std::move(effects.keyText);
    if (effects.text) fields_.effectsText = std::move(*effects.text);
    loaded_ = fields_;
    return true;
}

std::size_t DescriptionsDialogState::limit(EntrySlot slot) const noexcept
{
    const std::size_t room = slot == EntrySlot::Name ? kMaxNameTextUnits : kMaxTextUnits;
    return std::max(room, loaded_.textOf(slot).size());
}

std::optional<std::string> DescriptionsDialogState::textProblem(EntrySlot slot, std::u16string_view text) const
{
    // The game begins an entry at every "{" (and the editor finds a key
    // wherever "{" + key name + "}" stands), so a typed "{" would start an
    // entry of its own and end this one there. A "}" without a "{" before it
    // begins nothing and stays an ordinary character.
    const std::string field(kFieldNames[slotIndex(slot)]);
    if (text.find(u'{') != std::u16string_view::npos)
        return field + " holds \"{\", which the game reads as the start of another entry's key. "
                       "Remove it (or write \"(\" instead), then save again.";
    if (!text.empty() && text.front() == u'\u00AC' && table_.textStartsLine(slot))
        return field + " begins with \"\xAC\", which makes its line a comment that the game skips. "
                       "Remove it or put another character before it, then save again.";
    if (text.size() > limit(slot))
        return field + " is " + std::to_string(text.size()) + " characters long; its field holds at most " +
               std::to_string(limit(slot)) + ". Shorten it, then save again.";
    return std::nullopt;
}

bool DescriptionsDialogState::Save(WindowServices& services)
{
    if (const std::optional<std::string> problem = table_.loadProblem(path_)) {
        services.showMessage(*problem);
        return false;
    }
    // Keys are read-only and written as found; a text the user left as it
    // was loaded is written back unit for unit (that is, not at all).
    DescriptionFields out = fields_;
    for (const EntrySlot slot : kEntrySlots) {
        std::u16string& text = out.textOf(slot);
        if (text == loaded_.textOf(slot)) continue;
        // A U+2028 or U+2029 here may be one the file holds: only the line
        // ends, which no loaded text holds, are typed line breaks.
        text = notationFor(text, false);
        if (const std::optional<std::string> problem = textProblem(slot, text)) {
            services.showMessage(*problem);
            return false;
        }
    }
    if (!table_.Rewrite(path_, out)) {
        services.showMessage(platform::writeFailureMessage("Failed to save, could not open file " + path_));
        return false;
    }
    return true;
}

}  // namespace orvale
