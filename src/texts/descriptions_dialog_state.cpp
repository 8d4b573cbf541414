#include "texts/descriptions_dialog_state.h"

#include <algorithm>

#include "workspace/window_services.h"

namespace orvale {

namespace {

std::string_view leading(std::string_view text, std::size_t maxChars) noexcept
{
    return text.substr(0, std::min(text.size(), maxChars));
}

constexpr bool isHighSurrogate(char16_t u) noexcept { return u >= 0xD800 && u <= 0xDBFF; }

}  // namespace

std::u16string cutToUnits(std::u16string_view text, std::size_t maxUnits)
{
    if (text.size() <= maxUnits) return std::u16string(text);
    std::size_t n = maxUnits;
    if (n > 0 && isHighSurrogate(text[n - 1])) --n;
    return std::u16string(text.substr(0, n));
}

std::u16string withCrLfLineEnds(std::u16string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r') {
            out += u"\r\n";
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            out += u"\r\n";
        } else {
            out.push_back(c);
        }
    }
    return out;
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
    (void)table_.Load(path_);
    // A file the game cannot read as it stands is not shown for editing: its
    // texts would show garbled, and a Save would ruin it.
    if (const std::optional<std::string> problem = table_.loadProblem(path_)) {
        services.showMessage(*problem);
        return false;
    }
    FoundEntry name = table_.FindEntry(EntrySlot::Name, nameKeyName_, EntryKind::NameEntry);
    fields_.nameKey = std::move(name.keyText);
    if (name.text) fields_.nameText = cutToUnits(*name.text, kMaxNameTextUnits);

    FoundEntry description = table_.FindEntry(EntrySlot::Description, descriptionKeyName_, EntryKind::TextEntry);
    fields_.descriptionKey = std::move(description.keyText);
    if (description.text) fields_.descriptionText = cutToUnits(*description.text, kMaxTextUnits);

    FoundEntry effects = table_.FindEntry(EntrySlot::Effects, effectsKeyName_, EntryKind::TextEntry);
    fields_.effectsKey = std::move(effects.keyText);
    if (effects.text) fields_.effectsText = cutToUnits(*effects.text, kMaxTextUnits);
    return true;
}

bool DescriptionsDialogState::Save(WindowServices& services)
{
    // Keys are read-only and written whole: a key cut to a field's width
    // would write the entry under another key.
    DescriptionFields out = fields_;
    out.nameText = cutToUnits(withCrLfLineEnds(fields_.nameText), kMaxNameTextUnits);
    out.descriptionText = cutToUnits(withCrLfLineEnds(fields_.descriptionText), kMaxTextUnits);
    out.effectsText = cutToUnits(withCrLfLineEnds(fields_.effectsText), kMaxTextUnits);
    if (const std::optional<std::string> problem = table_.loadProblem(path_)) {
        services.showMessage(*problem);
        return false;
    }
    if (!table_.Rewrite(path_, out)) {
        services.showMessage("Failed to save, could not open file " + path_);
        return false;
    }
    return true;
}

}  // namespace orvale
