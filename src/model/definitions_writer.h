// Writer of the definitions file: the whole file regenerated from a
// RecordList in the game's layout, every line ended by CR LF.
#pragma once

#include <string>
#include <string_view>

#include "model/records.h"
#include "platform/clock.h"

namespace orvale {

inline constexpr std::string_view kProgramVersion = "1.03";

// The 24-character time text of the header, e.g. "Mon Dec  7 09:05:03 2026":
// English day and month names whatever the locale, the day right-aligned in
// two places. Built here rather than by the C runtime, whose conversions
// differ between platforms.
[[nodiscard]] std::string formatTimeText(const platform::LocalTime& time);

// Appends the whole file layout for `records` to `out`.
void writeDefinitions(const RecordList& records, const platform::LocalTime& time, std::string& out);
[[nodiscard]] std::string writeDefinitions(const RecordList& records, const platform::LocalTime& time);

// One record's definition block as the whole-file writer writes it (the
// separator line first, CR LF line ends).
void writeDefinitionBlock(const AncillaryRecord& record, std::string& out);

// The first line of the header the writer puts on a file it writes whole,
// up to the version; its second line is ";" and the time text.
inline constexpr std::string_view kHeaderStart = ";This file was generated from the Brimwick Orvale v";

// The "Condition" and "and" lines of a trigger; "    Condition " alone when
// it has no conditions.
[[nodiscard]] std::string conditionsText(const TriggerRecord& trigger);

}  // namespace orvale
