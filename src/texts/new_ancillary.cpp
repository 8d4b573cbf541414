/*
 * Turns a typed name into the record of a new ancillary and appends matching entries to the
 * enumeration and display-text files. CreateFromTyped narrows the UTF-16 input to 8-bit text and
 * hands over to Create, which replaces spaces, runs the name checks, asks about a name that
 * differs only in case, and only then fills record_ and appends. Both appends take their keys from
 * that one record, so the files agree with it. Each append reads its target first and decides by
 * the detected encoding whether, and in what form, to write. A failed append is reported but does
 * not undo the record.
 */
#include "texts/new_ancillary.h"

#include "model/definitions_reader.h"
#include "model/definitions_writer.h"
#include "model/text_scanner.h"
#include "platform/files.h"
#include "texts/data_file_messages.h"
#include "texts/description_table.h"
#include "texts/text_encoding.h"
#include "workspace/window_services.h"

namespace orvale {

// Does not check the name itself: the longest name allowed, 55 characters, gives a trigger name of
// 63 and an effects key of 68, and NewAncillaryNameProblem tests the length before it calls this.
AncillaryRecord BuildNewAncillary(std::string_view name)
{
    const std::string n(name);
    AncillaryRecord record;
    record.name = n;
    record.unique = 0;
    record.image = "scribe_ancillary.tga";
    record.description = n + "_desc";
    record.effectsDescription = n + "_effects_desc";
    record.effects = "Influence  1/";
    record.trigger.name = "trigger_" + n;
    record.trigger.whenToTest = "CharacterTurnEnd";
    record.trigger.setCondition(0, "EndedInSettlement");
    record.trigger.chance = "10";
    return record;
}

// Works on a copy, so the dialog's own `name` keeps its spaces when Create is refused and the
// dialog stays open.
std::string NewAncillaryName(std::string_view typed)
{
    std::string name(typed);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

namespace {

// True when the definitions file, written with this record alone and read
// again, gives back the very same record.
bool readsBack(const AncillaryRecord& record)
{
    RecordList list;
    list.append(record);
    // The value-initialized time keeps the clock out of the check, so the same name gives the same
    // answer at any moment.
    const std::string bytes = writeDefinitions(list, platform::LocalTime{});
    RecordList back;
    const ReadReport report = readDefinitions(bytes, back);
    return report.keptLines.empty() && back.count() == 1 && back[0] == record;
}

}  // namespace

// The order of the checks matters: the length and character tests come first, so the round trip
// through the writer and reader runs only on a name that passed them, and the first failing test
// decides the message.
std::optional<std::string> NewAncillaryNameProblem(std::string_view name, const RecordList& records)
{
    std::string quoted = "\"";
    quoted += name;
    quoted += '"';
    if (name.empty()) return "Enter a name for the new ancillary";
    if (name.size() > kMaxNewAncillaryName)
        return "The name " + quoted + " is too long: a name holds at most " +
               std::to_string(kMaxNewAncillaryName) + " characters";
    for (const char c : name)
        if (c == ';' || c == '\0' || isBlank(c))
            return "The name " + quoted + " cannot be used: a name holds no \";\", tab or line break";
    if (name.find_first_of("{}") != std::string_view::npos)
        return "The name " + quoted +
               " cannot be used: a name holds no \"{\" or \"}\", which mark the keys of the display-text file. "
               "Remove them, then try again.";
    if (!readsBack(BuildNewAncillary(name)))
        return "The name " + quoted + " cannot be used: the definitions file would not read it back";
    // Finds exact duplicates only, -1 meaning none; a name that differs in case passes here and is
    // put to the user by Create.
    if (records.findByName(name) != -1) return "An ancillary named " + quoted + " already exists";
    return std::nullopt;
}

// For a record named "sage" the lines are sage, sage_desc and sage_effects_desc, the same three
// keys that descriptionEntriesText puts in braces.
std::string enumEntriesText(const AncillaryRecord& record)
{
    std::string text;
    for (const std::string_view line : {record.name.view(), record.description.view(), record.effectsDescription.view()}) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::string descriptionEntriesText(const AncillaryRecord& record)
{
    std::string text;
    // `after` begins with the closing brace because what follows the key differs: the display name
    // stands on the key's own line, the two longer texts on the line below it.
    const auto entry = [&text](std::string_view key, std::string_view after) {
        text += '{';
        text += key;
        text += after;
    };
    entry(record.name, "} Insert Name Here\r\n\r\n");
    entry(record.description, "}\r\nTodo: add description\r\n\r\n");
    entry(record.effectsDescription, "}\r\nTodo: add effects description\r\n\r\n");
    return text;
}

namespace {

AppendResult failed(std::string message) { return AppendResult{false, std::move(message)}; }

AppendResult appendBytes(const std::string& path, std::string_view bytes)
{
    if (platform::appendToFile(path, bytes) != platform::WriteStatus::Ok) return failed(platform::writeFailureMessage("Failed to open file " + path));
    return AppendResult{true, {}};
}

// The file as it is before an append: its bytes when it is a regular file
// that can be read whole, nothing when it is missing; else the message why
// it is left alone.
struct BeforeAppend {
    std::optional<std::string> bytes;
    std::optional<std::string> problem;
};

// At most one member of the result is set. Both are empty for a missing file, which callers must
// treat as permission to append, not as an error.
BeforeAppend readBeforeAppend(const std::string& path)
{
    const std::string openFailed = "Failed to open file " + path;
    platform::FileRead read = platform::readDataFile(path);
    switch (read.status) {
    case platform::ReadStatus::Ok: return {std::move(read.bytes), std::nullopt};
    case platform::ReadStatus::Missing:
        // Missing, or present but not readable (a folder among them): the
        // append itself creates it, or fails on it.
        return {std::nullopt, std::nullopt};
    case platform::ReadStatus::NotRegular:
    case platform::ReadStatus::TooLarge:
    case platform::ReadStatus::Changing: break;
    }
    // The three statuses that leave the switch by break get a message here, so the append is never
    // tried on such a file.
    return {std::nullopt, dataFileReadMessage(path, read.status, read.size, openFailed)};
}

}  // namespace

AppendResult AppendEnumEntries(std::string_view gameFolder, const AncillaryRecord& record)
{
    const std::string path = std::string(gameFolder) + std::string(kEnumsFileName);
    const BeforeAppend before = readBeforeAppend(path);
    if (before.problem) return failed(*before.problem);
    // A missing file skips the encoding test and is created by the append. For an existing one the
    // test also catches a Git LFS pointer, which can be read like any other file.
    if (before.bytes) {
        const TextEncoding encoding = detectTextEncoding(*before.bytes).encoding;
        if (!isEightBitAppendable(encoding)) return failed(eightBitEncodingMessage(path, encoding));
    }
    return appendBytes(path, enumEntriesText(record));
}

AppendResult AppendDescriptionEntries(std::string_view gameFolder, const AncillaryRecord& record)
{
    const std::string path = std::string(gameFolder) + std::string(kDescriptionsFileName);
    const BeforeAppend before = readBeforeAppend(path);
    if (before.problem) return failed(*before.problem);
    // A missing file counts as Empty, so it takes the same path as a file of zero bytes and gets
    // the byte-order mark below.
    const TextEncoding encoding = before.bytes ? detectTextEncoding(*before.bytes).encoding : TextEncoding::Empty;
    if (!isDisplayTextEncoding(encoding)) return failed(displayTextEncodingMessage(path, encoding));

    std::string bytes;
    if (encoding == TextEncoding::EightBit) {
        bytes = descriptionEntriesText(record);
    } else {
        // The mark must come before the first code unit and only at the start of the file. A file
        // that already holds it, even one of just those two bytes, is detected as UTF-16LE with a
        // mark and gets no second one.
        if (encoding == TextEncoding::Empty) bytes += "\xFF\xFE";
        WriteWideText(bytes, descriptionEntriesText(record));
    }
    return appendBytes(path, bytes);
}

namespace {

// The letter of the other case, for the letters of the 8-bit characters
// (ASCII and Latin-1); any other character as it is.
unsigned char foldedCase(unsigned char c) noexcept
{
    // Upper and lower case lie 0x20 apart in both ranges, so 0x41 becomes 0x61 and 0xC9 becomes
    // 0xE9. 0xD7 is the multiplication sign; folding it would make it equal to the division sign
    // 0xF7.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<unsigned char>(c + 0x20);
    return c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldedCase(static_cast<unsigned char>(a[i])) != foldedCase(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

std::optional<std::string> NameDifferingOnlyInCase(std::string_view name, const RecordList& records)
{
    for (int i = 0; i < records.count(); ++i) {
        const std::string_view other = records[i].name.view();
        // An identical name is skipped, since it does not differ in case; Create has refused it by
        // then through NewAncillaryNameProblem.
        if (other != name && equalIgnoringCase(other, name)) return std::string(other);
    }
    return std::nullopt;
}

std::optional<std::string> TypedNameProblem(std::u16string_view typed)
{
    for (std::size_t i = 0; i < typed.size(); ++i) {
        char32_t c = typed[i];
        if (c <= 0xFF) continue;
        // Joins a surrogate pair so that the message names the real character: D83D DE00 becomes
        // U+1F600. A surrogate without its partner is reported by its own value.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < typed.size() && typed[i + 1] >= 0xDC00 && typed[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (typed[i + 1] - 0xDC00);
        std::string digits;
        // Builds the hexadecimal digits from the last to the first and pads with zeros to four, so
        // 0x153 gives "0153" while 0x1F600 keeps its five digits.
        for (char32_t rest = c; rest != 0 || digits.size() < 4; rest /= 16)
            digits.insert(digits.begin(), "0123456789ABCDEF"[rest % 16]);
        return "The name holds the character U+" + digits +
               ", which the game's 8-bit files cannot hold: they hold characters up to U+00FF. "
               "Remove or replace it, then try again.";
    }
    return std::nullopt;
}

bool NewAncillaryDialogState::CreateFromTyped(std::u16string_view typed, std::string_view gameFolder,
                                              const RecordList& records, WindowServices& services)
{
    if (const auto problem = TypedNameProblem(typed)) {
        services.showMessage(*problem);
        return false;
    }
    name.clear();
    // Loses nothing, because TypedNameProblem has just ruled out every unit above 0xFF. It has to
    // stay after that check; otherwise U+0141 would silently become "A".
    for (const char16_t c : typed) name.push_back(static_cast<char>(c));
    return Create(gameFolder, records, services);
}

bool NewAncillaryDialogState::Create(std::string_view gameFolder, const RecordList& records,
                                     WindowServices& services)
{
    const std::string newName = NewAncillaryName(name);
    if (const auto problem = NewAncillaryNameProblem(newName, records)) {
        services.showMessage(*problem);
        return false;
    }
    if (const auto other = NameDifferingOnlyInCase(newName, records)) {
        const std::string quoted = "\"" + newName + "\"";
        if (!services.askYesNo("An ancillary named \"" + *other + "\" already exists, and " + quoted +
                               " differs from it only in letter case, which the game may not tell apart. Create " +
                               quoted + " all the same?"))
            return false;
    }
    // From here on the creation goes through. Every return of false lies above, so a refused or
    // declined name leaves record_ and both files untouched.
    record_ = BuildNewAncillary(newName);
    // The two appends are independent: a failure in the first shows its message and the second
    // still runs.
    if (createEnumEntries)
        if (const AppendResult enums = AppendEnumEntries(gameFolder, record_); !enums) services.showMessage(enums.message);
    if (createDescriptionEntries)
        if (const AppendResult texts = AppendDescriptionEntries(gameFolder, record_); !texts)
            services.showMessage(texts.message);
    return true;
}

}  // namespace orvale
