// Texts gathered once each, in the order they first come: the event and
// effect names of a load, which repeat across thousands of records. Looking
// a text up makes no string of it; only a text not seen before is copied.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvale {

class DistinctTexts {
public:
    // Gathers into `texts`, which holds the texts gathered so far (each once).
    explicit DistinctTexts(std::vector<std::string>& texts);

    // Appends `text` to the texts unless they hold it already (byte for
    // byte); true when it was appended.
    bool add(std::string_view text);

private:
    [[nodiscard]] static std::uint32_t hashOf(std::string_view text) noexcept;
    // Makes a table of `size` slots (a power of two) for the texts held.
    void rehash(std::size_t size);

    std::vector<std::string>& texts_;
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t text = 0;  // index in texts_ plus one; 0: empty
    };
    std::vector<Slot> slots_;
};

}  // namespace orvale
