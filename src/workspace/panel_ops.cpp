#include "workspace/panel_ops.h"

#include <algorithm>

#include "workspace/editor_session.h"
#include "workspace/text_forms.h"

namespace orvale {

namespace {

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

// Moves every Current entry of `pair` back to Available, first to last.
void moveAllBack(ListPair& pair)
{
    while (!pair.current.empty()) {
        pair.current.select(0);
        pair.MoveBack();
    }
}

}  // namespace

void PanelOps::message(std::string_view text) const
{
    if (window_) window_->showMessage(text);
}

std::string effectValueAt(const EditingPanel& panel, const AncillaryRecord& workingCopy, int index)
{
    const TextList& current = panel.effects.current;
    if (index < 0 || index >= current.count()) return "0";
    return effectValueIn(firstChars(current.text(index), LongText::capacity), workingCopy.effects.view());
}

std::string countText(int records) { return std::to_string(records) + " Ancillaries"; }

std::string PanelOps::formatEffects(int selIndex)
{
    const TextList& current = panel_.effects.current;
    if (current.empty()) return {};
    const std::string_view pending = firstChars(panel_.value, kMaxValueChars);
    const bool selValid = selIndex >= 0 && selIndex < current.count();
    if (!selValid) message(kFormatEffectsMessage);
    std::string text;
    for (int i = 0; i < current.count(); ++i) {
        text += current.text(i);
        if (selValid && i == selIndex)
            text += pending;
        else
            text += lookupEffectValue(i);
        text += '/';
    }
    return text;
}

void PanelOps::formatExclusions() { panel_.excludedLine = joinExclusions(panel_.excluded.current); }

void PanelOps::formatCultures() { panel_.culturesLine = formatCultureWords(panel_.cultures); }

void PanelOps::selectEffect()
{
    const TextList& current = panel_.effects.current;
    if (current.empty()) {
        panel_.value.clear();
        return;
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
}

void PanelOps::display(const AncillaryRecord& record)
{
    panel_.unique = record.unique != 0;
    panel_.image = record.image.str();
    panel_.excludedLine = record.excludedAncillaries.str();
    panel_.cultures = culturesIn(record.excludeCultures.view());
    formatCultures();
    panel_.description = record.description.str();
    panel_.effectsDescription = record.effectsDescription.str();

    ListPair& effects = panel_.effects;
    moveAllBack(effects);
    if (!record.effects.empty()) {
        forEachPiece(record.effects.view(), '/', [&](std::string_view piece) {
            const int at = effects.available.find(displayEffectName(piece));
            if (at < 0) {
                message(kEffectNotFoundMessage);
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
    bool first = true;
    forEachPiece(record.excludedAncillaries.view(), ',', [&](std::string_view piece) {
        // Later pieces lose the blank that follows each comma.
        if (!first) piece.remove_prefix(1);
        first = false;
        if (piece.empty()) return;
        const int at = excluded.available.find(piece);
        if (at < 0) return;
        excluded.available.select(at);
        excluded.MoveToCurrent(true);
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
