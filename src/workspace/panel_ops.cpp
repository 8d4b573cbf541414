#include "workspace/panel_ops.h"

#include <algorithm>
#include <climits>

#include "model/text_scanner.h"
#include "workspace/editor_session.h"
#include "workspace/text_forms.h"

namespace orvale {

namespace {

constexpr bool isDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The game reads this many excluded names on one line.
constexpr int kMaxExclusionsRead = 3;

// Calls `piece` for each maximal run of characters other than `separator`.
template <typename F>
void forEachPiece(std::string_view text, char separator, F&& piece)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t end = std::min(text.find(separator, i), text.size());
        if (end > i) piece(text.substr(i, end - i));
        i = end + 1;
    }
}

// `text` without the blanks around it.
std::string_view trimmed(std::string_view text) noexcept
{
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Moves every Current entry of `pair` back to Available, first to last.
void moveAllBack(ListPair& pair)
{
    while (!pair.current.empty()) {
        pair.current.select(0);
        pair.MoveBack();
    }
}

// Where the name of an effects entry ends, as the display cuts it: at its
// first "-" or decimal digit (the entry's end when it has none).
std::size_t effectNameEnd(std::string_view piece) noexcept
{
    std::size_t end = 0;
    while (end < piece.size() && piece[end] != '-' && !isDigit(piece[end])) ++end;
    return end;
}

// The effect an effects entry or a list entry stands for: its name as the
// display finds it in the lists, without the blanks it ends with.
std::string_view effectKey(std::string_view name) noexcept
{
    return withoutTrailingBlanks(name.substr(0, std::min(name.size(), kMaxEffectNameChars)));
}

// The signed decimal number at the start of `text`, in plain decimal, held
// within the range of int; "0" when there is none.
std::string leadingNumber(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    if (i == text.size() || !isDigit(text[i])) return "0";
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) value = std::min(value * 10 + (text[i] - '0'), kLimit);
    if (negative) value = -value;
    return std::to_string(std::min(value, static_cast<long long>(INT_MAX)));
}

// Texts joined by ", " after `line` (which may be empty).
std::string joinedAfter(std::string line, const std::vector<std::string>& texts)
{
    for (const std::string& text : texts) {
        if (!line.empty()) line += ", ";
        line += text;
    }
    return line;
}

}  // namespace

void PanelOps::message(std::string_view text) const
{
    if (window_) window_->showMessage(text);
}

bool PanelOps::ask(std::string_view question) const { return window_ && window_->askYesNo(question); }

std::string effectValueAt(const EditingPanel& panel, const AncillaryRecord& workingCopy, int index)
{
    const TextList& current = panel.effects.current;
    if (index < 0 || index >= current.count()) return "0";
    const std::string_view key = effectKey(current.text(index));
    std::string value;
    forEachPiece(workingCopy.effects.view(), '/', [&](std::string_view piece) {
        if (!value.empty()) return;
        const std::size_t end = effectNameEnd(piece);
        if (effectKey(piece.substr(0, end)) == key) value = leadingNumber(piece.substr(end));
    });
    return value.empty() ? "0" : value;
}

std::string countText(int records) { return std::to_string(records) + " Ancillaries"; }

bool isWholeNumber(std::string_view text) noexcept
{
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || text.size() > kMaxValueChars) return false;
    long long value = 0;
    for (const char c : digits) {
        if (!isDigit(c)) return false;
        value = value * 10 + (c - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    return negative || value <= INT_MAX;
}

std::string valueRefusalMessage(std::string_view text)
{
    // A long paste is quoted by its start.
    constexpr std::size_t kQuoted = 40;
    const std::string quoted = text.size() > kQuoted ? std::string(text.substr(0, kQuoted)) + "..." : std::string(text);
    return "\"Value:\" takes a whole number from -2147483648 to 2147483647: digits, with a - before them for a "
           "negative value (such as 2 or -1). \"" +
           quoted + "\" is not one; correct it, then try again.";
}

std::string tooManyExclusionsQuestion(std::string_view name, int count)
{
    return "The game reads at most three names on an ExcludedAncillaries line; \"" + std::string(name) +
           "\" would be name " + std::to_string(count) +
           " on this one (orvale-check reports such a line as an error). Add it anyway?";
}

bool pendingValueStorable(const EditingPanel& panel, int valueIndex, WindowServices* window)
{
    if (valueIndex < 0 || valueIndex >= panel.effects.current.count()) return true;
    if (panel.value.empty() || isWholeNumber(panel.value)) return true;
    if (window) window->showMessage(valueRefusalMessage(panel.value));
    return false;
}

std::string effectsKeepingLoadedEntries(std::string_view loaded, std::string_view unedited, std::string_view edited)
{
    const auto entries = [](std::string_view text) {
        std::vector<std::string_view> out;
        forEachPiece(text, '/', [&out](std::string_view piece) { out.push_back(piece); });
        return out;
    };
    const std::vector<std::string_view> asLoaded = entries(loaded);
    const std::vector<std::string_view> asShown = entries(unedited);
    if (asLoaded.size() != asShown.size()) return std::string(edited);
    std::string text;
    std::size_t next = 0;  // the first entry of `unedited` not yet paired
    forEachPiece(edited, '/', [&](std::string_view piece) {
        std::size_t j = next;
        while (j < asShown.size() && asShown[j] != piece) ++j;
        if (j < asShown.size()) {
            piece = asLoaded[j];
            next = j + 1;
        }
        text.append(piece).push_back('/');
    });
    return text;
}

std::string PanelOps::formatEffects(int selIndex)
{
    const TextList& current = panel_.effects.current;
    const std::vector<KeptEffect>& kept = panel_.keptEffects;
    const std::string_view pending = firstChars(panel_.value, kMaxValueChars);
    const bool selValid = selIndex >= 0 && selIndex < current.count();
    if (!selValid && !current.empty()) message(kFormatEffectsMessage);
    std::string text;
    std::size_t k = 0;
    for (int i = 0; i < current.count(); ++i) {
        for (; k < kept.size() && kept[k].before <= i; ++k) text.append(kept[k].text).push_back('/');
        text += current.text(i);
        if (selValid && i == selIndex && !pending.empty())
            text += pending;
        else
            text += lookupEffectValue(i);
        text += '/';
    }
    for (; k < kept.size(); ++k) text.append(kept[k].text).push_back('/');
    return text;
}

void PanelOps::formatExclusions()
{
    panel_.excludedLine = joinedAfter(joinExclusions(panel_.excluded.current), panel_.keptExclusions);
}

void PanelOps::formatCultures()
{
    panel_.culturesLine = joinedAfter(formatCultureWords(panel_.cultures), panel_.keptCultures);
}

bool PanelOps::selectEffect()
{
    TextList& current = panel_.effects.current;
    if (current.empty()) {
        panel_.value.clear();
        return true;
    }
    if (!pendingValueAcceptable()) {
        current.select(valueIndex_);
        return false;
    }
    std::string text = formatEffects(valueIndex_);
    // With no entry selected (effects added to a list that was empty),
    // the value stays with the entry that held it.
    if (current.hasSelection()) valueIndex_ = current.selected();
    workingCopy_.effects = text;
    if (valueIndex_ >= 0 && valueIndex_ < current.count())
        panel_.value = lookupEffectValue(valueIndex_);
    else
        panel_.value.clear();
    return true;
}

void PanelOps::removeEffect()
{
    TextList& current = panel_.effects.current;
    if (current.empty()) return;
    const int removed = current.selected();
    // Nothing selected: nothing is removed, and the box is folded in as on a
    // change of selection.
    if (removed < 0) {
        selectEffect();
        return;
    }
    // The box's text is stored for the entry it belongs to when that one stays.
    const bool boxWithRemoved = removed == valueIndex_;
    if (!boxWithRemoved && !pendingValueAcceptable()) return;
    panel_.effects.MoveBack();
    for (KeptEffect& entry : panel_.keptEffects)
        if (entry.before > removed) --entry.before;
    if (valueIndex_ > removed) --valueIndex_;
    if (boxWithRemoved || valueIndex_ < 0 || valueIndex_ >= current.count()) {
        // The box belonged to the entry removed (its text goes with it) or to
        // none: it now belongs to the entry selected in its place.
        valueIndex_ = current.empty() ? 0 : current.selected();
        panel_.value = current.empty() ? std::string() : lookupEffectValue(valueIndex_);
    }
    selectEffect();
}

void PanelOps::addExclusion()
{
    if (!pendingValueAcceptable()) return;
    ListPair& excluded = panel_.excluded;
    if (const std::string* name = excluded.available.selectedText(); name && excluded.current.find(*name) < 0) {
        std::size_t length = name->size();
        int names = 1;
        const auto count = [&](const std::string& entry) {
            length += entry.size() + 2;
            ++names;
        };
        for (const std::string& entry : excluded.current.entries()) count(entry);
        for (const std::string& entry : panel_.keptExclusions) count(entry);
        if (length > kMaxLineChars) {
            message(kExclusionsFullMessage);
            return;
        }
        if (names > kMaxExclusionsRead && !ask(tooManyExclusionsQuestion(*name, names))) return;
    }
    excluded.MoveToCurrent(true);
    formatExclusions();
    selectEffect();
}

void PanelOps::display(const AncillaryRecord& record)
{
    panel_.unique = record.unique != 0;
    panel_.image = record.image.str();
    panel_.excludedLine = record.excludedAncillaries.str();

    // A box is ticked by its own word; every other word stays as it is.
    panel_.cultures = {};
    panel_.keptCultures.clear();
    forEachPiece(record.excludeCultures.view(), ',', [&](std::string_view piece) {
        piece = trimmed(piece);
        if (piece.empty()) return;
        for (int c = 0; c < kCultureCount; ++c) {
            if (piece == cultureWord(static_cast<Culture>(c))) {
                panel_.cultures[static_cast<std::size_t>(c)] = true;
                return;
            }
        }
        panel_.keptCultures.emplace_back(piece);
    });
    formatCultures();
    panel_.description = record.description.str();
    panel_.effectsDescription = record.effectsDescription.str();

    ListPair& effects = panel_.effects;
    moveAllBack(effects);
    panel_.keptEffects.clear();
    if (!record.effects.empty()) {
        forEachPiece(record.effects.view(), '/', [&](std::string_view piece) {
            const int at = effects.available.find(displayEffectName(piece));
            if (at < 0) {
                message(kEffectNotFoundMessage);
                panel_.keptEffects.push_back(KeptEffect{std::string(piece), effects.current.count()});
                return;
            }
            effects.available.select(at);
            effects.MoveToCurrent(true);
        });
        valueIndex_ = 0;
        effects.current.select(0);
        if (effects.current.empty())
            panel_.value.clear();
        else
            panel_.value = lookupEffectValue(0);
    }

    ListPair& excluded = panel_.excluded;
    moveAllBack(excluded);
    panel_.keptExclusions.clear();
    forEachPiece(record.excludedAncillaries.view(), ',', [&](std::string_view piece) {
        piece = trimmed(piece);
        if (piece.empty()) return;
        if (const int at = excluded.available.find(piece); at >= 0) {
            excluded.available.select(at);
            excluded.MoveToCurrent(true);
        } else if (excluded.current.find(piece) < 0) {
            panel_.keptExclusions.emplace_back(piece);
        }
    });
}

AncillaryRecord PanelOps::commit()
{
    AncillaryRecord record;
    if (const std::string* name = panel_.ancillaries.selectedText()) record.name = *name;
    record.image = panel_.image;
    formatExclusions();
    record.excludedAncillaries = firstChars(panel_.excludedLine, kMaxLineChars);
    formatCultures();
    record.excludeCultures = firstChars(panel_.culturesLine, kMaxLineChars);
    record.description = firstChars(panel_.description, kMaxLineChars);
    record.effectsDescription = firstChars(panel_.effectsDescription, kMaxLineChars);
    record.effects = formatEffects(valueIndex_);
    record.unique = panel_.unique ? 1 : 0;
    record.trigger = workingCopy_.trigger;
    return record;
}

}  // namespace orvale
