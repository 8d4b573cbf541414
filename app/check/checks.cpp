/*
 * Checks the ancillary definitions of a game folder, together with the display texts, enumeration
 * names and pictures they refer to, and renders what it finds as plain lines, GitHub annotations
 * or JSON. checkGameFolder runs one Checker once: it reads the definitions, derives lookups by
 * trigger and by record from the read's report, then runs the checks, which append findings
 * through add() and are sorted and counted at the end. The lookups and many local sets hold views
 * or pointers into the definitions, the records and the report, so these must stay unchanged after
 * the read. One table gives both the severity of a check and its --help text. The formatters and
 * exitStatus only read the finished CheckResult.
 */
#include "checks.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "image/tga_image.h"
#include "model/data_paths.h"
#include "model/definitions_reader.h"
#include "model/grammar.h"
#include "model/name_index.h"
#include "model/records.h"
#include "model/text_scanner.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "texts/description_table.h"
#include "texts/text_encoding.h"

namespace orvale::check {

namespace {

// Every check: its stable name, its severity and what --help says of it.
struct CheckInfo {
    // The key that severityOf compares with the name passed to add(); it is also what the reports
    // print as the check, so anything that filters reports by check depends on its spelling.
    std::string_view name;
    Severity severity;
    // A line break in this text is a line break in the help: makeHelpText indents the pieces
    // between them but wraps nothing itself, so long texts are broken by hand.
    std::string_view help;
};

// The order within one severity is the order --help prints. The link to the code that raises a
// finding is only the spelling of the name, compared at run time, so a check that is renamed here
// must be renamed in its add() calls too.
constexpr CheckInfo kChecks[] = {
    // ---- Errors: the game misreads the file or crashes.
    {"git-lfs-pointer", Severity::Error,
     "the file is a Git LFS pointer (\"version https://git-lfs...\"), not the file\n"
     "itself; git lfs pull fetches the real file"},
    {"keyword-tab", Severity::Error,
     "a definition keyword followed by a tab (Description<TAB>x): the game does\n"
     "not read the line as that field; a space must follow the keyword"},
    {"unique-not-alone", Severity::Error,
     "\"Unique\" with more on its line, a trailing blank included: the game does\n"
     "not read it as \"Unique\""},
    {"ancillary-no-name", Severity::Error, "an \"Ancillary\" line without a name"},
    {"ancillary-defined-twice", Severity::Error,
     "two ancillaries of one name: the editor shows only the first"},
    {"excluded-over-limit", Severity::Error,
     "more than three names in one \"ExcludedAncillaries\" line (the game's limit)"},
    {"effect-value-not-number", Severity::Error,
     "an \"Effect\" line whose value is not a whole number (Effect Fertility abc),\n"
     "or that has no value"},
    {"trigger-ancillary-undefined", Severity::Error,
     "a trigger whose \"AcquireAncillary\" line names an ancillary defined nowhere\n"
     "in the file (a line that names none: the trigger's name, \"trigger_\"\n"
     "followed by the ancillary's, stands for it)"},
    {"chance-not-number", Severity::Error,
     "an \"AcquireAncillary\" line whose chance is not a whole number"},
    {"trigger-no-acquire", Severity::Error,
     "a trigger block without an \"AcquireAncillary\" line: it runs on into the\n"
     "next trigger, whose lines it takes as its own, or to the end of the file"},
    {"display-texts-unreadable", Severity::Error,
     "the display-text file is missing or cannot be read: the game crashes when\n"
     "it shows any ancillary"},
    {"display-texts-encoding", Severity::Error,
     "the display-text file is not in the game's UTF-16LE with a byte-order mark\n"
     "(UTF-8, UTF-16BE, UTF-16LE without its mark, or cut short): the game\n"
     "misreads it; its keys are not checked"},
    {"enums-encoding", Severity::Error,
     "the enumeration file is not 8-bit text (UTF-16, say): the game misreads it;\n"
     "no name is checked against it"},
    {"display-key-none", Severity::Error,
     "an ancillary without a \"Description\" or \"EffectsDescription\" line, whose\n"
     "text therefore cannot be found"},
    {"display-text-missing", Severity::Error,
     "an ancillary whose display name {NAME}, description or effects description\n"
     "is missing from the display-text file: the game crashes when it shows it"},

    // ---- Warnings: likely a mistake.
    {"unknown-keyword", Severity::Warning,
     "a line whose keyword the RTW grammar does not know (Type, Transferable,\n"
     "Hidden, ShowStats, Religious_Belief: the expansion's and the sibling game's\n"
     "keywords among them); it is kept as it stands and none of its text is a\n"
     "field. The first five lines of each keyword are listed, then one finding\n"
     "counts the rest (--all lists every one)"},
    {"byte-order-mark", Severity::Warning,
     "the file begins with a UTF-8 byte-order mark; the editor passes over it and\n"
     "keeps it"},
    {"orphan-line", Severity::Warning, "a definition line before the first \"Ancillary\" line, ignored"},
    {"line-unread", Severity::Warning,
     "a line of a known keyword out of which no value can be taken (\"Image\" with\n"
     "nothing after it, a keyword not at the start of its line): kept as it\n"
     "stands, it sets no field"},
    {"line-cut", Severity::Warning, "a text longer than its field, cut when read"},
    {"conditions-over-limit", Severity::Warning,
     "a trigger with more than the 15 conditions the editor holds"},
    {"excluded-unknown", Severity::Warning, "an excluded name that is not an ancillary of the file"},
    {"unique-not-self-excluded", Severity::Warning,
     "a unique ancillary that does not exclude itself in \"ExcludedAncillaries\".\n"
     "A warning, not an error: the game reads the definition as written and\n"
     "neither misreads nor crashes; the self-exclusion is the safeguard the\n"
     "game's own files give every unique ancillary, and a definition without it\n"
     "is most often an oversight, but one a mod may mean"},
    {"effect-twice", Severity::Warning, "the same effect twice in one ancillary"},
    {"trigger-name-mismatch", Severity::Warning,
     "a trigger named \"trigger_X\", X being a defined ancillary other than the one\n"
     "it acquires: harmless to the game, confusing to people (names that follow\n"
     "no such pattern are fine)"},
    {"condition-unknown", Severity::Warning,
     "a condition whose name is not in docudemon_conditions.txt (a warning: the\n"
     "expansion and the sibling game add names)"},
    {"condition-no-parameter", Severity::Warning,
     "a condition without parameters whose entry in docudemon_conditions.txt\n"
     "takes some (\"and TradingResource\" with nothing after it)"},
    {"display-key-blank", Severity::Warning,
     "a display-text key that ends in a blank, so the editor does not find it"},
    {"enums-unreadable", Severity::Warning,
     "the enumeration file is missing or cannot be read; no name is checked\n"
     "against it"},
    {"enum-missing", Severity::Warning,
     "a name, description key or effects description key that is not a line of\n"
     "the enumeration file"},
    {"picture-none", Severity::Warning, "an ancillary without a picture (no \"Image\" line)"},
    {"picture-folder-missing", Severity::Warning,
     "the picture folder is missing; no picture is checked"},
    {"picture-missing", Severity::Warning,
     "a picture missing from the picture folder (each picture once, at its first\n"
     "ancillary)"},
    {"picture-bad", Severity::Warning,
     "a picture that is not a 33x41 TGA picture of 24 or 32 bits that the editor\n"
     "can show"},

    // ---- Notes: worth knowing.
    {"trigger-before-ancillary", Severity::Note,
     "a trigger that comes before the definition of the ancillary it acquires:\n"
     "the game reads it; the editor keeps it as it stands but cannot edit it"},
    {"trigger-name-twice", Severity::Note,
     "two triggers of one name: the game reads both"},
};

constexpr Severity severityOf(std::string_view check)
{
    // A plain scan is enough, since it runs once for a finding and not once for a line of the
    // file.
    for (const CheckInfo& c : kChecks)
        if (c.name == check) return c.severity;
    // A name that is not in the table counts as an error, so a misspelling in an add() call raises
    // the exit status instead of passing as something milder.
    return Severity::Error;
}

// Views of texts that outlive the set.
using TextViews = std::unordered_set<std::string_view>;

// A relative path as findings show it: "/" between names.
std::string shown(std::string_view gamePath)
{
    // add() passes its file name through here, and run() compares findings with the definitions
    // file in this same form when it sorts; a finding stored with backslashes would not be put
    // first.
    std::string text(gamePath);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Zero takes the plural form: 0 gives "0 errors", 1 gives "1 error", 2 gives "2 errors".
std::string plural(std::size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

bool isSpaceOrTab(char c) noexcept { return c == ' ' || c == '\t'; }

// The two ends differ: line ends are removed at the back but not at the front. The result is a
// view into the same buffer as `text`, so it lives no longer than that buffer.
std::string_view trimmed(std::string_view text) noexcept
{
    while (!text.empty() && isSpaceOrTab(text.front())) text.remove_prefix(1);
    while (!text.empty() && (isSpaceOrTab(text.back()) || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// The first blank-separated word of `text`, and what follows it (trimmed).
std::pair<std::string_view, std::string_view> firstWord(std::string_view text) noexcept
{
    // With the front trimmed, the word starts at offset 0. An empty or blank text gives two empty
    // views, and for a single word `end` equals the size, where substr still gives an empty rest.
    // So "Fertility 2" gives "Fertility" and "2", and "Fertility" alone gives an empty second
    // part.
    text = trimmed(text);
    std::size_t end = 0;
    while (end < text.size() && !isBlank(text[end])) ++end;
    return {text.substr(0, end), trimmed(text.substr(end))};
}

// An optional "-", then one or more digits.
bool isWholeNumber(std::string_view text) noexcept
{
    // One sign at most is removed, so "-5" passes while "-", "--5", "+5" and "5 2" do not. Only
    // the form is tested, not the size of the number. Callers trim first, since a blank at either
    // end fails as well.
    if (text.starts_with('-')) text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Calls `use` with each name of an "ExcludedAncillaries" text, in order:
// comma-separated, blanks around each name ignored, empty pieces passed
// over. Yields the number of names.
template <typename Use>
std::size_t forEachExcludedName(std::string_view text, Use use)
{
    std::size_t count = 0;
    while (true) {
        // Traced for "a, b,,c": the pieces are "a", "b", an empty one and "c", so `use` is called
        // three times and the count is 3. When no comma is left, substr(0, npos) takes the
        // remaining text as the last piece and the loop ends after it.
        const std::size_t comma = text.find(',');
        const std::string_view piece = trimmed(text.substr(0, comma));
        if (!piece.empty()) {
            ++count;
            use(piece);
        }
        if (comma == std::string_view::npos) break;
        // A comma at the very end leaves an empty text here; the next round finds neither a piece
        // nor a comma and stops, so "a," counts one name.
        text.remove_prefix(comma + 1);
    }
    return count;
}

// The keywords of a definition block, which a space must follow.
constexpr std::array<std::string_view, 7> kDefinitionKeywords = {
    grammar::kAncillary,   grammar::kImage,
    grammar::kExcludedAncillaries, grammar::kExcludeCultures,
    grammar::kDescription, grammar::kEffectsDescription,
    grammar::kEffect};

// The content of one line of the file as the reader took it: its
// indentation, comment and line end removed. Views into `bytes`.
std::string_view contentOf(std::string_view bytes, const LineSpan& span) noexcept
{
    // A span that is empty or reaches past the bytes gives empty content, which callers treat as a
    // line without a value. The test must come before the subtraction below, which would wrap
    // around if `begin` were greater than `end`.
    if (span.begin >= span.end || span.end > bytes.size()) return {};
    TextScanner scanner(bytes.substr(span.begin, span.end - span.begin));
    std::string_view line;
    if (!scanner.readLine(line)) return {};
    while (!line.empty() && isSpaceOrTab(line.front())) line.remove_prefix(1);
    return line;
}

// The lines that begin with "Ancillary " (after their indentation): about
// as many as the records a read makes, known before it.
std::size_t ancillaryLineCount(std::string_view bytes) noexcept
{
    // The count only sizes the containers before the read; a wrong one costs memory or a
    // reallocation and changes no finding. The blank at the end keeps longer words that merely
    // begin with "Ancillary" from matching.
    constexpr std::string_view kStart = "Ancillary ";
    std::size_t count = 0;
    for (std::size_t at = bytes.find(kStart); at != std::string_view::npos; at = bytes.find(kStart, at + 1)) {
        // Walks back over the indentation to see whether the match starts its line. In
        // "AcquireAncillary x" the search also hits, but the character before it is "e", so it is
        // not counted; in a line "  Ancillary x" the walk reaches the previous line end and it is.
        std::size_t before = at;
        while (before > 0 && isSpaceOrTab(bytes[before - 1])) --before;
        if (before == 0 || bytes[before - 1] == '\n' || bytes[before - 1] == '\r') ++count;
    }
    return count;
}

// The trigger conditions the game knows, from its documentation
// (docudemon_conditions.txt): entries of "Identifier:", "Parameters:" and
// "Sample use:" lines among others. The name a trigger writes is the first
// word of "Sample use:" (the second after "not"), or the identifier when
// the sample is empty; an entry takes parameters unless its "Parameters:"
// line is empty or says "None".
class ConditionCatalogue {
public:
    // One pass over the text: "Identifier:" opens an entry, the other two labels fill it, and the
    // entry is recorded when the next one opens or the text ends. Only the names are copied into
    // the map, so `text` may be freed after construction, as loadConditions does.
    explicit ConditionCatalogue(std::string_view text)
    {
        std::string_view identifier, parameters, sample;
        bool open = false;
        auto flush = [&] {
            // The first "Identifier:" line also calls flush, when there is no entry yet to record.
            if (!open) return;
            auto [name, rest] = firstWord(sample);
            // The sample of a condition may show it negated: for "not SomeCondition x" the first
            // word is "not", and the name is then taken from the rest, giving "SomeCondition".
            if (name == "not") name = firstWord(rest).first;
            if (name.empty()) name = firstWord(identifier).first;
            if (name.empty()) return;
            std::string first(firstWord(parameters).first);
            // Lowers the letters A to Z only and without regard to the locale, so "None" and
            // "NONE" both compare equal to "none". Just the first word counts, so a line that goes
            // on after "None" still means no parameters.
            std::transform(first.begin(), first.end(), first.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            const bool takes = !first.empty() && first != "none";
            // A name with several entries needs parameters only when all of them do.
            const auto [it, isNew] = takesParameters_.try_emplace(std::string(name), takes);
            // Entries of one name that disagree end up as false: true followed by false gives
            // false, and a later true cannot bring it back. A trigger that writes the name without
            // a parameter then gets no finding.
            if (!isNew) it->second = it->second && takes;
        };
        // Labels match by exact case and only at the very start of a line, so an indented label is
        // not recognised. An empty optional means another kind of line; an empty view means the
        // label with nothing after it.
        auto field = [](std::string_view line, std::string_view label) -> std::optional<std::string_view> {
            if (!line.starts_with(label)) return std::nullopt;
            return trimmed(line.substr(label.size()));
        };
        while (!text.empty()) {
            // Splitting at either character handles both styles of line end. A "\r\n" pair yields
            // an extra empty line between its two characters, which matches no label and is passed
            // over.
            const std::size_t end = text.find_first_of("\r\n");
            const std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            if (auto v = field(line, "Identifier:")) {
                // flush reads the three captured views, so it must run before they are overwritten
                // with the new entry.
                flush();
                open = true;
                identifier = *v;
                // Without this reset an entry that lacks one of these lines would inherit the one
                // of the entry before it.
                parameters = sample = {};
            } else if (auto p = field(line, "Parameters:")) {
                parameters = *p;
            } else if (auto s = field(line, "Sample use:")) {
                sample = *s;
            }
        }
        // No further "Identifier:" follows the last entry, so it has to be recorded here.
        flush();
    }

    [[nodiscard]] std::size_t size() const noexcept { return takesParameters_.size(); }
    // Nothing when the name is unknown; else whether it takes parameters.
    [[nodiscard]] std::optional<bool> find(std::string_view name) const
    {
        // Three answers come out of this lookup: an empty optional leads to condition-unknown,
        // true leads to condition-no-parameter when the trigger writes nothing after the name, and
        // false leads to no finding.
        const auto it = takesParameters_.find(name);
        if (it == takesParameters_.end()) return std::nullopt;
        return it->second;
    }

private:
    // The keys are strings of its own because the file's text is gone once loading is over.
    // TextHash with std::equal_to<> allows a lookup by string_view without building a string for
    // each condition.
    std::unordered_map<std::string, bool, TextHash, std::equal_to<>> takesParameters_;
};

// The display-text file as 8-bit text: each code unit up to U+00FF by value;
// every other code unit, and U+0000, becomes a NUL, which no key name holds.
std::string narrowText(const DescriptionTable& table)
{
    // A code unit takes two bytes, the low one first. The division drops an odd byte at the end,
    // so both reads in the loop stay within the buffer.
    const std::string_view units = table.unitBytes();
    std::string text(units.size() / 2, '\0');
    char* const out = text.data();
    const char* const in = units.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(in[2 * i]);
        const auto high = static_cast<unsigned char>(in[2 * i + 1]);
        // Dropping the high byte alone would confuse characters: U+014D has the low byte 4D and
        // would read as "M", so a key could seem present that is not. Turning such units into NUL
        // makes the key differ from any name looked up in the set.
        out[i] = high == 0 ? static_cast<char>(low) : '\0';
    }
    return text;
}

// Every "{key}" of the display-text file, as views into `text`: for each "{",
// the text up to the next "}". A key name without braces or NULs occurs in
// the file as "{" + name + "}" exactly when it is in this set.
TextViews displayTextKeys(std::string_view text)
{
    constexpr std::size_t kLongestKey = 255;  // no record field holds more
    TextViews keys;
    // The number of opening braces is the most keys there can be, so the set does not grow while
    // it is filled.
    keys.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '{')));
    std::size_t close = 0;  // the next "}" after the current "{"
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        // `close` is looked for again only once the scan has passed it, so the same stretch is not
        // searched for each brace. In "{a{b}" both opening braces share the closing one at offset
        // 4 and give the keys "a{b" and "b".
        if (close <= open) {
            close = text.find('}', open + 1);
            if (close == std::string_view::npos) break;  // no key after this one is complete
        }
        if (close - open - 1 <= kLongestKey) keys.insert(text.substr(open + 1, close - open - 1));
    }
    return keys;
}

// Holds the state of a single run. run() moves the result out at its end, so an object is used
// once and then discarded.
class Checker {
public:
    // The game folder is put directly in front of relative paths, so it must be empty or end in a
    // separator, as gameFolderPrefix leaves it. `options` is kept by reference and must outlive
    // the object.
    Checker(std::string_view gameFolder, const CheckOptions& options) : folder_(gameFolder), options_(options) {}

    CheckResult run()
    {
        auto bytes = platform::readFile(folder_ + std::string(kDefinitionsFile));
        // definitionsRead is set only past this point; while it is false, formatSummary reports
        // the unreadable file and exitStatus gives 2. The other files are not looked at, since
        // nothing could be compared with them.
        if (!bytes) return std::move(result_);
        result_.definitionsRead = true;
        const std::string definitions = shown(kDefinitionsFile);

        // A pointer file is not parsed, so records_ stays empty and the checks of the other files
        // are passed over too. One finding about the cause replaces many about its effects.
        if (isGitLfsPointer(*bytes)) {
            lfsPointer(definitions);
        } else {
            const bool mark = bytes->starts_with(kUtf8ByteOrderMark);
            if (mark)
                add("byte-order-mark", 1,
                    "the file begins with a UTF-8 byte-order mark; the editor passes over it and keeps it");
            // Spans from the read are offsets into this buffer, and contentOf cuts lines out of it
            // again during the checks, so it must not change from here on. `*bytes` is moved from
            // and must not be used after this.
            bytes_ = std::move(*bytes);
            const std::size_t expected = ancillaryLineCount(bytes_);
            records_.reserve(expected);
            firstByName_.reserve(expected);
            report_ = readDefinitions(bytes_, records_, firstByName_);
            result_.ancillaries = records_.size();
            result_.triggers = report_.triggers.size();
            // Both lists run parallel to the triggers and are sized before the loop that fills
            // them. A null pointer means no "AcquireAncillary" line, and 0 means no condition past
            // the limit.
            acquireLineOf_.assign(report_.triggers.size(), nullptr);
            firstExtraAnd_.assign(report_.triggers.size(), 0);
            for (const FieldLine& line : report_.fieldLines) {
                // An owner is the index of a trigger for trigger lines but of a record for
                // "Effect" lines, so this range test alone proves nothing and the kinds tested
                // below decide. A negative owner becomes a huge number in the cast and fails the
                // test.
                const auto owner = static_cast<std::size_t>(line.owner);
                if (owner >= report_.triggers.size()) continue;
                // The first such line of a trigger wins. The pointer refers to an element of
                // report_.fieldLines, so that vector must not be changed afterwards.
                if (line.kind == LineKind::AcquireAncillary && !acquireLineOf_[owner])
                    acquireLineOf_[owner] = &line.span;
                else if (line.kind == LineKind::ExtraAnd && firstExtraAnd_[owner] == 0)
                    firstExtraAnd_[owner] = line.span.line;
            }
            // One list per record, in the order of records_. Kept lines that belong to no record
            // have a negative index and are left out; keptUnread reads the lists when a field
            // turns out empty.
            keptKeywords_.resize(records_.size());
            for (const KeptLine& k : report_.keptLines)
                if (k.record >= 0 && static_cast<std::size_t>(k.record) < keptKeywords_.size())
                    keptKeywords_[static_cast<std::size_t>(k.record)].push_back(k.keyword);

            // Must precede checkTriggers, which checks condition names only when a catalogue has
            // been loaded. The order of the checks after it decides merely the order of findings
            // that fall on the same line.
            loadConditions();
            checkUnknownLines();
            checkTriggers();
            checkAncillaries();
            checkEffects();
            checkCutLines();
        }
        // Without records there is no key or picture to look up, so a missing text or enumeration
        // file is not reported for a definitions file that yields no ancillary.
        if (!records_.empty()) {
            checkDisplayTexts();
            checkEnumerations();
            checkPictures();
        }
        // Definitions file first, then each other file in line order.
        std::stable_sort(result_.findings.begin(), result_.findings.end(), [&](const Finding& a, const Finding& b) {
            // The definitions file would not come first by name alone, so it is tested before
            // names are compared. The sort is stable: findings of one file and line keep the order
            // in which the checks added them.
            const bool aDefs = a.file == definitions, bDefs = b.file == definitions;
            if (aDefs != bDefs) return aDefs;
            return a.file != b.file ? a.file < b.file : a.line < b.line;
        });
        // Counted once from the finished list, not in add(), so the totals agree with the findings
        // that are reported.
        for (const auto& f : result_.findings) {
            switch (f.severity) {
            case Severity::Error: ++result_.errors; break;
            case Severity::Warning: ++result_.warnings; break;
            case Severity::Note: ++result_.notes; break;
            }
        }
        return std::move(result_);
    }

private:
    // The single way into the list of findings: it looks up the severity and turns the path into
    // its shown form, so callers pass the path constants as they are. Checks of another file must
    // pass it, or the finding lands in the definitions file.
    void add(std::string_view check, std::size_t line, std::string message, std::string_view file = kDefinitionsFile)
    {
        result_.findings.push_back({severityOf(check), std::string(check), shown(file), line, std::move(message)});
    }

    // Called for three files, with a path either already in shown form or not; add() converts it
    // again, which leaves a path with "/" as it is.
    void lfsPointer(std::string_view fileShown)
    {
        add("git-lfs-pointer", 1,
            "the file is a Git LFS pointer, not the file itself: git lfs pull fetches the real file",
            fileShown);
    }

    // Record `record` has a line of `keyword` that the reader kept without
    // reading it (a tab after the keyword, say): what that field lacks is
    // not known, and that line has a finding of its own.
    bool keptUnread(int record, std::string_view keyword) const
    {
        // A negative record turns into a huge index here and is answered with false, as is any
        // index past the lists.
        const auto i = static_cast<std::size_t>(record);
        if (i >= keptKeywords_.size()) return false;
        const auto& keywords = keptKeywords_[i];
        return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
    }

    std::size_t lineOf(int record) const
    {
        // An index without an entry gives 1, so a finding still points at the start of the file.
        const auto i = static_cast<std::size_t>(record);
        return i < report_.ancillaryLines.size() ? report_.ancillaryLines[i] : 1;
    }

    // The lines the reader kept without taking them in. A "Trigger" line
    // inside a trigger block is told with that block (trigger-no-acquire).
    void checkUnknownLines()
    {
        // Counts the lines of one keyword over the whole file, inside and outside triggers
        // together.
        struct Seen {
            std::size_t count = 0;
            std::size_t firstHidden = 0;  // line of the first one not listed
        };
        std::unordered_map<std::string_view, Seen> byKeyword;
        std::vector<std::string_view> hiddenOrder;
        for (const KeptLine& k : report_.keptLines) {
            const std::string_view text = trimmed(k.text);
            const grammar::TopLevelLine kind = grammar::topLevelLine(text);
            // Decides which grammar applies: the tests for a tab and for "Unique" are made only
            // outside trigger blocks, and the test for a known line further down asks triggerLine
            // inside a block and topLevelLine outside it.
            const bool inTrigger = k.trigger >= 0;
            if (inTrigger && kind == grammar::TopLevelLine::Trigger) continue;
            if (!inTrigger) {
                // Comes before the general tests because they would give such a line a less exact
                // finding. The `continue` here and in the branches below keeps it to one finding
                // for a line.
                if (const auto tab = tabAfterKeyword(text)) {
                    add("keyword-tab", k.line, "a tab follows " + inQuotes(*tab) +
                                                   ": the game does not read this line as that field; write a space "
                                                   "after the keyword");
                    continue;
                }
                // Quotes k.text and not the trimmed text, so a blank after "Unique", which may be
                // all that is wrong with the line, can be seen in the message.
                if (k.keyword == grammar::kUnique) {
                    add("unique-not-alone", k.line, inQuotes(grammar::kUnique) + " must stand alone on its line; the game "
                                                    "does not read " + inQuotes(k.text) + " as " + inQuotes(grammar::kUnique));
                    continue;
                }
            }
            // A line is "unread" when its keyword is known to the grammar of its block or to the
            // grammar at all. A "Condition" line that was kept outside a trigger is therefore told
            // as unread and not as an unknown keyword.
            if ((inTrigger ? grammar::triggerLine(text) != grammar::TriggerLine::Other
                           : kind != grammar::TopLevelLine::Unknown) ||
                isGrammarKeyword(k.keyword)) {
                add("line-unread", k.line, "no value can be taken out of this line (" + inQuotes(text) +
                                               "); it is kept as it stands and sets no field");
                continue;
            }
            Seen& seen = byKeyword[k.keyword];
            // The increment stands first in the condition so that it also runs with --all. With a
            // limit of five and eight lines of one keyword, lines one to five are listed, the
            // sixth is remembered as the first hidden one, and the seventh and eighth are only
            // counted. With --all nothing is hidden and hiddenOrder stays empty.
            if (++seen.count <= kUnknownLinesShown || options_.all) {
                add("unknown-keyword", k.line,
                    "the RTW grammar does not know " + inQuotes(k.keyword) + std::string(inTrigger ? " in a trigger" : "") +
                        " (" + inQuotes(text) + "); the line is kept as it stands and none of it is a field");
            } else if (seen.count == kUnknownLinesShown + 1) {
                seen.firstHidden = k.line;
                hiddenOrder.push_back(k.keyword);
            }
        }
        // Walks the vector and not the map, whose order is unspecified, so the report is the same
        // from run to run. For the eight lines above, `more` is 3 and the message says 8 in all;
        // it is placed at the first hidden line, where the listing stops.
        for (const std::string_view keyword : hiddenOrder) {
            const Seen& seen = byKeyword[keyword];
            const std::size_t more = seen.count - kUnknownLinesShown;
            add("unknown-keyword", seen.firstHidden,
                plural(more, "more line", "more lines") + " of " + inQuotes(keyword) + " from here on, " +
                    std::to_string(seen.count) +
                    " in all, which the RTW grammar does not know either (--all lists every one)");
        }
    }

    static bool isGrammarKeyword(std::string_view word)
    {
        using namespace grammar;
        // Covers the keywords of definition blocks and of trigger blocks together, compared by
        // exact case and as a whole word.
        for (const std::string_view keyword : {kAncillary, kImage, kUnique, kExcludedAncillaries, kExcludeCultures,
                                               kDescription, kEffectsDescription, kEffect, kTrigger, kWhenToTest,
                                               kCondition, kAnd, kAcquireAncillary})
            if (word == keyword) return true;
        return false;
    }

    // The definition keyword that a tab follows at the start of `text`.
    static std::optional<std::string_view> tabAfterKeyword(std::string_view text)
    {
        // The character right after the keyword must be the tab, which keeps keywords apart that
        // begin alike: "EffectsDescription" followed by a tab does not match "Effect", since an
        // "s" comes next.
        for (const std::string_view keyword : kDefinitionKeywords)
            if (text.starts_with(keyword) && text.size() > keyword.size() && text[keyword.size()] == '\t')
                return keyword;
        return std::nullopt;
    }

    void loadConditions()
    {
        std::string path = options_.conditionsFile;
        std::optional<std::string> text;
        if (!path.empty()) {
            text = platform::readFile(path);
            if (!text) {
                // A file named by the user must be readable: this flag makes exitStatus give 2.
                // The remaining checks still run and report their findings, only without condition
                // names.
                result_.conditionsFileRead = false;
                return;
            }
        } else {
            const std::string name(kConditionsFileName);
            // The game folder is tried before its parent, and the first readable file wins. With
            // an empty folder_ the two candidates are the file in the working directory and the
            // one in its parent.
            for (const std::string& candidate : {folder_ + name, folder_ + ".." + platform::nativeSeparator() + name}) {
                // A folder can bear the same name; it is passed over before any attempt to read it
                // as a file.
                if (platform::isDirectory(candidate)) continue;
                if ((text = platform::readFile(candidate))) {
                    path = candidate;
                    break;
                }
            }
            // Finding no file is not an error when none was asked for: conditions_ stays empty,
            // condition names go unchecked, and the summary says so because result_.conditionsFile
            // is empty.
            if (!text) return;
        }
        conditions_.emplace(*text);
        std::replace(path.begin(), path.end(), '\\', '/');
        // Resolves "." and ".." by text alone, without touching the disk:
        // "mod/../docudemon_conditions.txt" is shown as "docudemon_conditions.txt". Setting this
        // string also tells formatSummary that conditions were checked.
        result_.conditionsFile = std::filesystem::path(path).lexically_normal().generic_string();
    }

    void checkTriggers()
    {
        // "Trigger" lines that a block without "AcquireAncillary" took in, by that block.
        std::unordered_map<int, std::vector<const KeptLine*>> swallowed;
        // The "Trigger" lines collected here are the ones checkUnknownLines leaves out, by the
        // same test on the trimmed text; if one of the two tests changes, such lines are told
        // twice or not at all.
        for (const KeptLine& k : report_.keptLines)
            if (k.trigger >= 0 && grammar::topLevelLine(trimmed(k.text)) == grammar::TopLevelLine::Trigger)
                swallowed[k.trigger].push_back(&k);

        std::unordered_map<std::string_view, std::size_t> firstLineOfName;
        firstLineOfName.reserve(report_.triggers.size());
        for (std::size_t i = 0; i < report_.triggers.size(); ++i) {
            const ReadReport::Trigger& t = report_.triggers[i];
            const LineSpan* const acquire = acquireLineOf_[i];
            const std::string_view name = t.name.view();
            const auto head = [&] { return "trigger " + inQuotes(name); };
            // The map keeps the first line of a name, so a third trigger of that name is also
            // compared with the first and not with the second.
            const auto [first, isNew] = firstLineOfName.try_emplace(name, t.line);
            if (!isNew)
                add("trigger-name-twice", t.line, head() + " is named like the trigger at line " +
                                                      std::to_string(first->second) + "; the game reads both");
            // Gives at most one trigger-no-acquire finding for a trigger: either it took in other
            // "Trigger" lines, and the message grows by what else is true of it, or it took in
            // none and simply ran to the end of the file.
            if (const auto taken = swallowed.find(static_cast<int>(i)); taken != swallowed.end()) {
                const KeptLine& next = *taken->second.front();
                std::string message = head() + " has no " + inQuotes(grammar::kAcquireAncillary) +
                                      " line before the next trigger: it runs on into trigger " +
                                      inQuotes(secondWord(next.text).value_or(std::string_view())) + " at line " +
                                      std::to_string(next.line);
                if (taken->second.size() > 1)
                    message += " and " + plural(taken->second.size() - 1, "more trigger", "more triggers");
                message += ", whose lines it takes as its own";
                if (!t.complete) message += ", and on to the end of the file";
                add("trigger-no-acquire", t.line, std::move(message));
            } else if (!t.complete) {
                add("trigger-no-acquire", t.line,
                    head() + " has no " + inQuotes(grammar::kAcquireAncillary) + " line: its block runs to the end of the file");
            }

            // What it acquires: the ancillary its "AcquireAncillary" line
            // names, else the one its name is made of.
            const auto namedAfter = prefixWord(name, grammar::kTriggerNamePrefix);
            std::string_view acquired = t.acquires.view();
            // The name stands in only when the line gives none: "trigger_scribe" then acquires
            // "scribe". A name without the prefix leaves `acquired` empty, which is told below as
            // naming no ancillary.
            if (acquired.empty() && namedAfter) acquired = *namedAfter;
            // Findings about the ancillary and the chance point at the "AcquireAncillary" line
            // when there is one, otherwise at the trigger itself.
            const std::size_t acquireLine = acquire ? acquire->line : t.line;
            if (acquired.empty()) {
                add("trigger-ancillary-undefined", acquireLine,
                    head() + " names no ancillary: it has no " + inQuotes(grammar::kAcquireAncillary) +
                        " line naming one, and its name is not " + inQuotes(grammar::kTriggerNamePrefix) +
                        " followed by an ancillary's name");
            } else if (const int index = t.ancillaryIndex >= 0 ? t.ancillaryIndex : firstByName_.find(acquired);
                       index < 0) {
                add("trigger-ancillary-undefined", acquireLine,
                    head() + " acquires " + inQuotes(acquired) + ", which is defined nowhere in the file");
            } else {
                // The index from the read is below 0, yet the search through the names of the
                // whole file succeeded, so the ancillary is defined further down than the trigger.
                // When both fail, the branch above reports it as undefined.
                if (t.ancillaryIndex < 0)
                    add("trigger-before-ancillary", t.line,
                        head() + " comes before the ancillary " + inQuotes(acquired) + " it acquires (line " +
                            std::to_string(lineOf(index)) + "); the game reads it, the editor keeps it as it "
                                                            "stands but cannot edit it");
                // Needs a defined ancillary of that name: a trigger "trigger_scribe" that acquires
                // "poet" is told only if the file defines "scribe". Otherwise the name is taken as
                // free text.
                if (namedAfter && *namedAfter != acquired && firstByName_.contains(*namedAfter))
                    add("trigger-name-mismatch", t.line,
                        head() + " is named after the ancillary " + inQuotes(*namedAfter) + " but acquires " +
                            inQuotes(acquired));
            }
            if (acquire) {
                // Passes over the first three words, so "AcquireAncillary scribe chance 20" leaves
                // "20". All that remains has to be the number: "20 x" fails, and so does a line
                // that ends early, whose chance is shown as empty quotes. A trigger without the
                // line gets no finding here.
                const std::string_view chance =
                    trimmed(restAfterWords(contentOf(bytes_, *acquire), 3).value_or(std::string_view()));
                if (!isWholeNumber(chance))
                    add("chance-not-number", acquireLine,
                        head() + " has the chance " + inQuotes(chance) + ", which is not a whole number");
            }
            // One finding for a trigger, at the first line past the limit, however many follow it.
            if (firstExtraAnd_[i] != 0)
                add("conditions-over-limit", firstExtraAnd_[i],
                    head() + " has more than 15 conditions; the editor holds 15, and this one and those after it are "
                             "kept as they stand");
        }
        // Also what makes it valid for checkCondition to dereference conditions_ without a test of
        // its own.
        if (conditions_) checkConditions();
    }

    // Every "Condition" and "and" line of every trigger, those past the
    // fifteenth included.
    void checkConditions()
    {
        for (const FieldLine& line : report_.fieldLines) {
            // ExtraAnd marks the "and" lines past the limit; they are looked up like the others,
            // since what the editor holds has no bearing on whether a name is known.
            const bool isAnd = line.kind == LineKind::And || line.kind == LineKind::ExtraAnd;
            if (!isAnd && line.kind != LineKind::Condition) continue;
            const auto owner = static_cast<std::size_t>(line.owner);
            if (owner >= report_.triggers.size()) continue;
            const std::string_view text = contentOf(bytes_, line.span);
            if (!isAnd) {
                // Both kinds of line are reduced to the same form, the condition's name with an
                // optional "not" before it. "Condition" is a single word to skip, while for "and"
                // the grammar says where the condition starts; a line where it finds no start is
                // left out.
                checkCondition(report_.triggers[owner], line.span, restAfterWords(text, 1).value_or(std::string_view()));
            } else if (const std::size_t at = grammar::andConditionStart(text); at != std::string_view::npos) {
                checkCondition(report_.triggers[owner], line.span, text.substr(at));
            }
        }
    }

    void checkCondition(const ReadReport::Trigger& t, const LineSpan& span, std::string_view text)
    {
        auto [name, rest] = firstWord(text);
        // One "not" is removed: "not TradingResource" gives the name "TradingResource" and an
        // empty rest, which is then told as lacking its parameter if the catalogue says it takes
        // some. The right side is complete before the assignment, so reusing `rest` is sound.
        if (name == "not") std::tie(name, rest) = firstWord(rest);
        // A line that names nothing, a lone "not" among them, has nothing to look up.
        if (name.empty()) return;
        const auto takes = conditions_->find(name);
        if (!takes)
            add("condition-unknown", span.line,
                "condition " + inQuotes(name) + " of trigger " + inQuotes(t.name.view()) + " is not in " +
                    std::string(kConditionsFileName));
        else if (*takes && rest.empty())
            add("condition-no-parameter", span.line,
                "condition " + inQuotes(name) + " of trigger " + inQuotes(t.name.view()) +
                        " has no parameter, but takes some by " + std::string(kConditionsFileName));
    }

    void checkAncillaries()
    {
        // Every record has a name of its own when the index holds as many names.
        const bool namesDistinct = firstByName_.size() == records_.size();
        for (int i = 0; i < records_.count(); ++i) {
            const AncillaryRecord& r = records_[i];
            const std::size_t line = lineOf(i);
            const std::string_view name = r.name.view();
            // Records without a name are told once and take no part in the test for duplicates or
            // for self-exclusion, nor in the display-text and enumeration checks.
            if (name.empty()) {
                add("ancillary-no-name", line, "an " + inQuotes(grammar::kAncillary) + " line without a name");
            } else if (const int first = namesDistinct ? i : firstByName_.find(name); first != i) {
                add("ancillary-defined-twice", line,
                    "ancillary " + inQuotes(name) + " is defined twice (first at line " + std::to_string(lineOf(first)) +
                        "); the editor shows only the first");
            }

            const std::string_view excludedText = r.excludedAncillaries.view();
            // A first pass that only counts, so the finding about the limit comes before those
            // about single names. With a limit of three, "a, b, c, d" counts 4 and is told; empty
            // pieces do not count.
            const std::size_t excluded = forEachExcludedName(excludedText, [](std::string_view) {});
            if (excluded > kMaxExcludedPerLine)
                add("excluded-over-limit", line,
                    "ancillary " + inQuotes(name) + " names " + std::to_string(excluded) + " ancillaries in one " +
                        inQuotes(grammar::kExcludedAncillaries) + " line; the game takes at most " +
                        std::to_string(kMaxExcludedPerLine));
            bool excludesItself = false;
            forEachExcludedName(excludedText, [&](std::string_view other) {
                // The comparison is exact, so a name in different case neither counts as
                // self-exclusion nor, unless another record bears it, as a known ancillary.
                if (other == name) excludesItself = true;
                if (!firstByName_.contains(other))
                    add("excluded-unknown", line,
                        "ancillary " + inQuotes(name) + " excludes " + inQuotes(other) + ", which is not an ancillary");
            });
            if (r.unique && !excludesItself && !name.empty())
                add("unique-not-self-excluded", line,
                    "unique ancillary " + inQuotes(name) + " does not exclude itself in " +
                        inQuotes(grammar::kExcludedAncillaries));
        }
        for (const std::size_t line : report_.orphanLines)
            add("orphan-line", line, "this line comes before the first " + inQuotes(grammar::kAncillary) + " line and is ignored");
    }

    // Every "Effect" line, those past what the effects text holds included;
    // a record's lines stand together in the read's list.
    void checkEffects()
    {
        int record = -1;
        std::vector<std::pair<std::string_view, std::size_t>> seen;  // the record's effects so far, with their lines
        for (const FieldLine& line : report_.fieldLines) {
            if (line.kind != LineKind::Effect && line.kind != LineKind::ExtraEffect) continue;
            if (line.owner < 0 || line.owner >= records_.count()) continue;
            // Resets the list at each change of owner. This relies on a record's lines standing
            // together: if they were mixed with another record's, the list would be emptied in
            // between and a repeated effect would be missed.
            if (line.owner != record) {
                record = line.owner;
                seen.clear();
            }
            const std::string_view ancillary = records_[record].name.view();
            const LineSpan& span = line.span;
            {
                const std::string_view entry =
                    keywordRest(contentOf(bytes_, span), grammar::kEffect).value_or(std::string_view());
                // The first word is the effect and all the rest is its value: "Effect Fertility
                // abc" gives "Fertility" and "abc", and a second number after the first makes the
                // value fail as well.
                const auto [effect, value] = firstWord(entry);
                if (effect.empty()) {
                    add("effect-value-not-number", span.line,
                        "an " + inQuotes(grammar::kEffect) + " line of ancillary " + inQuotes(ancillary) + " without an effect");
                    // Without a name there is nothing to compare with the earlier effects, so the
                    // line stays out of `seen`.
                    continue;
                }
                // A bad value does not end the checks of the line: it still takes part in the
                // search for a repeated effect and can receive two findings.
                if (!isWholeNumber(value))
                    add("effect-value-not-number", span.line,
                        "effect " + inQuotes(effect) + " of ancillary " + inQuotes(ancillary) +
                            (value.empty() ? " has no value"
                                           : " has the value " + inQuotes(value) + ", which is not a whole number"));
                const std::string_view name = effect;  // a lambda of clang 14 cannot name a structured binding
                const auto before =
                    std::find_if(seen.begin(), seen.end(), [name](const auto& s) { return s.first == name; });
                // Only the first line of an effect is stored, so a third one refers to the first
                // again. The search is linear over the effects of a single record.
                if (before != seen.end())
                    add("effect-twice", span.line,
                        "effect " + inQuotes(effect) + " of ancillary " + inQuotes(ancillary) +
                            " is given twice (first at line " + std::to_string(before->second) + ")");
                else
                    seen.emplace_back(effect, span.line);
            }
        }
    }

    void checkCutLines()
    {
        // Works on a copy, so the report stays as read. The list may hold a line more than once,
        // when several texts on it were cut; sorting brings equal entries together, which
        // std::unique needs, and leaves one finding for a line.
        std::vector<std::size_t> lines = report_.cutLines;
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        for (const std::size_t line : lines)
            add("line-cut", line, "a text on this line is longer than its field holds and is cut when read");
    }

    // The three display-text keys of a record: what each is called, and its key name.
    struct Key {
        const char* what;
        // Serves two ends: the messages name the missing line by it, and keptUnread looks for it
        // among the lines the reader could not take in.
        std::string_view line;  // the keyword of the definitions line the key comes from
        std::string_view name;
    };
    // The name doubles as the key of the display name. The views point into the record, so the
    // array is for use while records_ stands unchanged.
    static std::array<Key, 3> keysOf(const AncillaryRecord& r)
    {
        return {{{"display name", grammar::kAncillary, r.name.view()},
                 {"description", grammar::kDescription, r.description.view()},
                 {"effects description", grammar::kEffectsDescription, r.effectsDescription.view()}}};
    }

    void checkDisplayTexts()
    {
        const std::string file = shown(kDisplayTextsFile);
        auto bytes = platform::readFile(folder_ + std::string(kDisplayTextsFile));
        // This and the next two tests each end the check with a single finding at the top of the
        // file. Going on would report every key of every ancillary as missing for one and the same
        // cause.
        if (!bytes) {
            add("display-texts-unreadable", 1,
                "the display-text file " + file + " is missing or cannot be read; the game crashes when it shows any of "
                "the " + plural(records_.size(), "ancillary", "ancillaries"),
                kDisplayTextsFile);
            return;
        }
        if (isGitLfsPointer(*bytes)) {
            lfsPointer(kDisplayTextsFile);
            return;
        }
        if (const TextEncoding encoding = detectTextEncoding(*bytes).encoding; !isDisplayTextEncoding(encoding)) {
            add("display-texts-encoding", 1,
                displayTextEncodingMessage(file, encoding) + "; no display text is checked", kDisplayTextsFile);
            return;
        }
        DescriptionTable table;
        table.LoadFromBytes(std::move(*bytes));
        // `keys` holds views into this string, so it must be declared first and live as long.
        // Characters up to U+00FF keep their value, which lets them match the 8-bit names of the
        // definitions file.
        const std::string text = narrowText(table);
        const auto keys = displayTextKeys(text);
        auto found = [&](std::string_view key) {
            // The set answers exactly for names without braces and NULs; others go to the table's
            // own search. The length 3 is given explicitly because the NUL in the literal would
            // otherwise end it after the braces.
            if (key.find_first_of(std::string_view("{}\0", 3)) == std::string_view::npos)
                return keys.contains(key);
            return table.FindEntry(EntrySlot::Name, key, EntryKind::NameEntry).found;
        };

        for (int i = 0; i < records_.count(); ++i) {
            const AncillaryRecord& r = records_[i];
            if (r.name.empty()) continue;
            for (const Key& key : keysOf(r)) {
                if (key.name.empty()) {
                    // The line is there but could not be read, so saying that it is missing would
                    // be wrong.
                    if (keptUnread(i, key.line)) continue;  // told as that line's finding
                    add("display-key-none", lineOf(i),
                        "ancillary " + inQuotes(r.name.view()) + " has no " + key.what + " key (no " + inQuotes(key.line) +
                            " line), so its " + key.what + " cannot be found in " + file);
                } else if (!found(key.name)) {
                    // Looked up only after the exact key has failed. If "scribe_desc " is absent
                    // but "scribe_desc" is there, the blank is the cause and the finding is a
                    // warning; if both are absent, the text is missing, which is an error.
                    const std::string_view bare = trimmed(key.name);
                    if (bare != key.name && found(bare))
                        add("display-key-blank", lineOf(i),
                            std::string(key.what) + " key " + inQuotes(key.name) + " of ancillary " + inQuotes(r.name.view()) +
                                " ends in a blank: the editor looks for " + inQuotes("{" + std::string(key.name) + "}") +
                                ", which is not in " + file);
                    else
                        add("display-text-missing", lineOf(i),
                            std::string(key.what) + " " + inQuotes("{" + std::string(key.name) + "}") + " of ancillary " +
                                inQuotes(r.name.view()) + " is missing from " + file +
                                "; the game crashes when it shows the ancillary");
                }
            }
        }
    }

    void checkEnumerations()
    {
        const std::string file = shown(kEnumerationsFile);
        const auto bytes = platform::readFile(folder_ + std::string(kEnumerationsFile));
        if (!bytes) {
            add("enums-unreadable", 1,
                "the enumeration file " + file + " is missing or cannot be read; the names of no ancillary are "
                "checked against it",
                kEnumerationsFile);
            return;
        }
        if (isGitLfsPointer(*bytes)) {
            lfsPointer(kEnumerationsFile);
            return;
        }
        if (const TextEncoding encoding = detectTextEncoding(*bytes).encoding; !isEightBitAppendable(encoding)) {
            add("enums-encoding", 1, eightBitEncodingMessage(file, encoding) + "; no name is checked against it",
                kEnumerationsFile);
            return;
        }
        // The bytes are const and are declared before this set, so its views stay valid until the
        // function ends.
        TextViews names;  // views into `bytes`
        const std::string_view text = *bytes;
        // Runs one step past the last character, so a last line without a line end is taken too.
        // For "a\r\nb" it stops at 1 with "a", at 2 with an empty piece that is dropped, and at 4,
        // the size, with "b".
        for (std::size_t begin = 0, i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
            const std::string_view entry = trimmed(text.substr(begin, i - begin));
            if (!entry.empty()) names.insert(entry);
            begin = i + 1;
        }
        for (int i = 0; i < records_.count(); ++i) {
            const AncillaryRecord& r = records_[i];
            if (r.name.empty()) continue;
            for (const Key& key : keysOf(r)) {
                // Trimmed here, unlike in the display-text check, because the lines of the file
                // are trimmed as well: a key with a blank at its end matches its entry and gets no
                // second finding.
                const std::string_view name = trimmed(key.name);
                if (name.empty()) continue;  // reported with the display texts
                if (!names.contains(name))
                    add("enum-missing", lineOf(i),
                        std::string(key.what) + " key " + inQuotes(name) + " of ancillary " + inQuotes(r.name.view()) +
                            " is not in " + file);
            }
        }
    }

    void checkPictures()
    {
        // Gathers the ancillaries that share one picture, so that the file is loaded once and told
        // once, with their number and the first of them.
        struct Use {
            int first = 0;
            std::size_t count = 0;
        };
        // Fixes the order in which pictures are loaded and reported, which the unordered map does
        // not give. Names are compared as written, so two spellings in different case count as two
        // pictures.
        std::vector<std::string_view> order;  // distinct picture names, in order of first use
        std::unordered_map<std::string_view, Use> uses;
        for (int i = 0; i < records_.count(); ++i) {
            const AncillaryRecord& r = records_[i];
            if (r.image.empty()) {
                if (keptUnread(i, grammar::kImage)) continue;  // told as that line's finding
                add("picture-none", lineOf(i),
                    "ancillary " + inQuotes(r.name.view()) + " has no picture (no " + inQuotes(grammar::kImage) + " line)");
                continue;
            }
            const auto [it, isNew] = uses.try_emplace(r.image.view(), Use{i, 0});
            if (isNew) order.push_back(r.image.view());
            // A new entry starts at 0 and is counted here like a known one, while `first` keeps
            // the record that created it.
            ++it->second.count;
        }
        // When no record names a picture the folder is not looked at, so its absence goes untold.
        if (order.empty()) return;

        const std::string folderShown = shown(kPictureFolder);
        std::string folderPath = folder_ + std::string(kPictureFolder);
        // Removes the separator at the end for the test of the folder; the loading below joins
        // folder and file name directly and needs it, so it goes back to the constant.
        folderPath.pop_back();
        if (!platform::isDirectory(folderPath)) {
            // One finding stands for all pictures, at the first ancillary that names one.
            add("picture-folder-missing", lineOf(uses[order.front()].first),
                "the picture folder " + folderShown + " is missing; the ancillaries name " +
                    plural(order.size(), "picture", "pictures") + ", none of which is checked");
            return;
        }
        for (const std::string_view picture : order) {
            const Use& use = uses[picture];
            const std::string users = use.count == 1
                                          ? "of ancillary " + inQuotes(records_[use.first].name.view())
                                          : "used by " + std::to_string(use.count) + " ancillaries, the first " +
                                                inQuotes(records_[use.first].name.view()) + ",";
            TgaImage image;
            const TgaResult loaded = image.load(folder_ + std::string(kPictureFolder) + std::string(picture));
            // The outcomes are told apart in this order: the file cannot be opened, it opens but
            // does not decode, or it decodes with the wrong size or depth. The width, height and
            // depth are used only after a load that succeeded.
            if (loaded == TgaResult::OpenFailed) {
                add("picture-missing", lineOf(use.first),
                    "picture " + inQuotes(picture) + " " + users + " is missing from " + folderShown);
            } else if (loaded != TgaResult::Ok) {
                add("picture-bad", lineOf(use.first),
                    "picture " + inQuotes(picture) + " " + users + " cannot be decoded (" + toString(loaded) +
                        "); the editor shows its placeholder");
            } else if (image.width() != kPictureWidth || image.height() != kPictureHeight ||
                       (image.depth() != 24 && image.depth() != 32)) {
                add("picture-bad", lineOf(use.first),
                    "picture " + inQuotes(picture) + " " + users + " is " + std::to_string(image.width()) + "x" +
                        std::to_string(image.height()) + " at " + std::to_string(image.depth()) +
                        " bits, not 33x41 at 24 or 32 bits; the editor shows its placeholder");
            }
        }
    }

    // A prefix for the relative paths: empty for the working directory, otherwise ending in a
    // separator.
    std::string folder_;
    const CheckOptions& options_;
    CheckResult result_;
    // Filled once by the read. Names, keys and picture names in the checks are views into these
    // records, so adding or removing one during the checks would leave them dangling.
    RecordList records_;
    // The read's notes on lines, triggers and cuts. acquireLineOf_ points into its list of field
    // lines.
    ReadReport report_;
    std::string bytes_;  // the definitions file
    // Of each trigger: its "AcquireAncillary" line, and the line of its
    // first condition past the fifteenth (0: none).
    std::vector<const LineSpan*> acquireLineOf_;
    std::vector<std::size_t> firstExtraAnd_;
    // The keywords of each record's lines that the reader kept unread.
    std::vector<std::vector<std::string_view>> keptKeywords_;
    // Empty when no conditions file was found or the one given could not be read; condition names
    // are then left unchecked.
    std::optional<ConditionCatalogue> conditions_;
    // The first record of each name, from the read.
    NameIndex firstByName_;
};

// The characters of 8-bit text of the same value, as UTF-8, and JSON's escapes.
std::string jsonString(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        // A plain char may be signed, and a character from 0x80 up would then be negative and pass
        // the test for control characters below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else if (c >= 0x80) {
            // Splits the value into the two bytes UTF-8 uses for U+0080 to U+00FF: the top two
            // bits go into the first byte and the low six into the second. For 0xE9 that gives C3
            // and A9. Written unchanged, the byte would not be valid UTF-8.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

// Looks at each input character once, so the "%" of an escape already written is not escaped
// again: "50%" and a line feed become "50%25%0A". A comma or colon is escaped only for properties,
// where they separate one from the next and end the list.
std::string githubEscaped(std::string_view text, bool property)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '%': out += "%25"; break;
        case '\r': out += "%0D"; break;
        case '\n': out += "%0A"; break;
        case ',': out += property ? "%2C" : ","; break;
        case ':': out += property ? "%3A" : ":"; break;
        default: out += c;
        }
    }
    return out;
}

// `gameFolder` + `file`, relative to the working directory, with "/".
std::string pathFromWorkingDirectory(std::string_view gameFolder, std::string_view file)
{
    std::string joined(gameFolder);
    joined += file;
    std::replace(joined.begin(), joined.end(), '\\', '/');
    std::filesystem::path path(joined);
    if (path.is_absolute()) {
        // The overload with an error code does not throw; if the working directory cannot be found
        // out, the path simply stays absolute. A relative folder needs none of this, since it
        // already starts from the working directory.
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        if (!ec) {
            // Compares the paths as text. With the working directory /work, "/work/mod/data/x.txt"
            // becomes "mod/data/x.txt". The result is empty when there is no way from one to the
            // other, as between two drives, and the absolute path is kept.
            const std::filesystem::path relative = path.lexically_relative(here);
            if (!relative.empty()) path = relative;
        }
    }
    return path.lexically_normal().generic_string();
}

// Joins fixed texts with a list made from kChecks, so a new check shows up in the help without a
// change here. The figures in the fixed text, such as the five lines of an unknown keyword, are
// written out and must be kept in step by hand.
std::string makeHelpText()
{
    std::string text = R"(Usage: orvale-check [GAME_FOLDER] [--format=gcc|github|json] [--all]
                    [--conditions FILE]

Checks the ancillaries of a game folder (the working directory when none is
given) with the readers of the Orvale editor, and changes no file. Reads
  data/export_descr_ancillaries.txt       the definitions (required)
  data/text/export_ancillaries.txt        the display texts
  data/export_descr_ancillary_enums.txt   the enumeration file
  data/ui/ancillaries/                    the pictures
  docudemon_conditions.txt                the game's documentation of trigger
                                          conditions, in the game folder or
                                          its parent, or the FILE of
                                          --conditions; without it condition
                                          names are not checked, and the
                                          summary says so

Options:
  --format=gcc     FILE:LINE: error: MESSAGE [CHECK] (or warning:, note:), FILE
                   relative to the game folder; then a summary line (default)
  --format=github  ::error file=PATH,line=LINE,title=CHECK::MESSAGE (or
                   ::warning, ::notice), PATH relative to the working
                   directory, which GitHub Actions shows on the diff; then
                   the summary line
  --format=json    a JSON array of findings, each with file (relative to the
                   game folder), line, severity, check and message, texts in
                   UTF-8; the summary line goes to stderr
  --all            every line of an unknown keyword, not only the first five
  --conditions FILE  the docudemon_conditions.txt to check conditions against

LINE is the line the finding is about: the ancillary's "Ancillary" line, the
trigger's "Trigger" line, or the line of the effect, condition,
"AcquireAncillary" line or unknown keyword.
Findings about the display-text and enumeration files name those files.

Severities: an error means the game misreads the file or crashes; a warning
is likely a mistake; a note is worth knowing. Checks, by their names:
)";
    const std::pair<Severity, const char*> groups[] = {
        {Severity::Error, "Errors"}, {Severity::Warning, "Warnings"}, {Severity::Note, "Notes"}};
    for (const auto& [severity, title] : groups) {
        text += "\n";
        text += title;
        text += ":\n";
        for (const CheckInfo& c : kChecks) {
            // The table is walked once for each group, so the output is grouped by severity even
            // if the entries were not.
            if (c.severity != severity) continue;
            text += "  ";
            text += c.name;
            text += "\n";
            std::string_view help = c.help;
            while (!help.empty()) {
                // Takes one line of the help at a time and indents it. The last has no line break
                // after it: `end` is npos, substr takes what is left, and removing the whole rest
                // ends the loop.
                const std::size_t end = help.find('\n');
                text += "      ";
                text += help.substr(0, end);
                text += "\n";
                help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
            }
        }
    }
    text += R"(
Exit status: 0 when there is no error (warnings and notes never fail a run),
1 when there is at least one, 2 when the definitions file cannot be read,
the FILE of --conditions cannot be read, or the arguments are wrong.
)";
    return text;
}

}  // namespace

CheckResult checkGameFolder(std::string_view gameFolder, const CheckOptions& options)
{
    // The Checker is a temporary that dies with this statement; the result is moved out of it and
    // refers to nothing inside it, so neither `gameFolder` nor `options` needs to live on.
    return Checker(gameFolder, options).run();
}

std::string gameFolderPrefix(std::string_view argument)
{
    std::string folder(argument);
    // An empty argument stays empty: a separator added to it would turn the working directory into
    // the root. A folder that already ends in a separator is left alone.
    if (!folder.empty() && !platform::isSeparator(folder.back())) folder += platform::nativeSeparator();
    return folder;
}

std::string_view severityName(Severity severity) noexcept
{
    switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
    }
    // Reached only by a value outside the enumeration, which is then named like the most severe
    // one.
    return "error";
}

std::string formatFinding(const Finding& finding)
{
    // Gives FILE:LINE: error: MESSAGE [CHECK], a form that editors and build tools which read
    // gcc's messages can follow to the place.
    return finding.file + ":" + std::to_string(finding.line) + ": " + std::string(severityName(finding.severity)) +
           ": " + finding.message + " [" + finding.check + "]";
}

std::string formatSummary(const CheckResult& result)
{
    // The counts say nothing when the definitions were not read, so this line replaces the summary
    // altogether.
    if (!result.definitionsRead) return "orvale-check: the definitions file " + shown(kDefinitionsFile) + " cannot be read";
    std::string text = "orvale-check: " + plural(result.errors, "error", "errors") + ", " +
                       plural(result.warnings, "warning", "warnings") + ", " + plural(result.notes, "note", "notes") +
                       " in " + plural(result.ancillaries, "ancillary", "ancillaries") + " and " +
                       plural(result.triggers, "trigger", "triggers");
    // Tested before the empty name, because a given file that cannot be read leaves conditionsFile
    // empty as well, and the text would then wrongly speak of a search in the game folder.
    if (!result.conditionsFileRead)
        text += "; the conditions file given cannot be read";
    else if (result.conditionsFile.empty())
        text += "; conditions not checked (no " + std::string(kConditionsFileName) +
                " in the game folder or its parent; --conditions FILE names one)";
    else
        text += "; conditions checked against " + result.conditionsFile;
    return text;
}

std::string formatReport(const CheckResult& result)
{
    std::string out;
    for (const auto& f : result.findings) {
        out += formatFinding(f);
        out += '\n';
    }
    // The summary is the last line and is there even when nothing was found, so the report is not
    // empty for a folder without findings.
    out += formatSummary(result);
    out += '\n';
    return out;
}

// The message is the last part of the command, so commas and colons can stay as they are and the
// text remains readable.
std::string githubMessageEscaped(std::string_view text) { return githubEscaped(text, false); }
std::string githubPropertyEscaped(std::string_view text) { return githubEscaped(text, true); }

std::string formatGithub(const Finding& finding, std::string_view gameFolder)
{
    // Indexed by the numeric value of the severity, so Error, Warning and Note must be 0, 1 and 2
    // in this order. Adding or reordering a severity means changing this list too.
    static constexpr std::string_view kCommands[] = {"::error", "::warning", "::notice"};
    // The properties end at the second "::". A raw comma or colon in the path or title would be
    // read as part of that syntax, hence the stricter escaping for them than for the message.
    return std::string(kCommands[static_cast<int>(finding.severity)]) +
           " file=" + githubPropertyEscaped(pathFromWorkingDirectory(gameFolder, finding.file)) +
           ",line=" + std::to_string(finding.line) + ",title=" + githubPropertyEscaped(finding.check) +
           "::" + githubMessageEscaped(finding.message);
}

std::string formatGithubReport(const CheckResult& result, std::string_view gameFolder)
{
    std::string out;
    for (const auto& f : result.findings) {
        out += formatGithub(f, gameFolder);
        out += '\n';
    }
    out += formatSummary(result);
    out += '\n';
    return out;
}

std::string formatJson(const CheckResult& result)
{
    std::string out = "[";
    bool first = true;
    for (const auto& f : result.findings) {
        // The separator is written before each element, which avoids a comma after the last one,
        // where JSON does not allow it.
        out += first ? "\n" : ",\n";
        first = false;
        out += "  {\"file\": " + jsonString(f.file) + ", \"line\": " + std::to_string(f.line) +
               ", \"severity\": " + jsonString(severityName(f.severity)) + ", \"check\": " + jsonString(f.check) +
               ", \"message\": " + jsonString(f.message) + "}";
    }
    // Without findings the opening bracket is still the last character, and the output is "[]" on
    // one line. The summary is not part of the array, so that the output remains valid JSON.
    out += first ? "]\n" : "\n]\n";
    return out;
}

int exitStatus(const CheckResult& result) noexcept
{
    // An unreadable input takes precedence over the findings: a run with errors and an unreadable
    // conditions file gives 2, not 1. Warnings and notes do not enter into it.
    if (!result.definitionsRead || !result.conditionsFileRead) return 2;
    return result.errors > 0 ? 1 : 0;
}

std::string_view helpText() noexcept
{
    // Built on the first call and kept until the program ends, which is what makes it valid to
    // return a view of it.
    static const std::string text = makeHelpText();
    return text;
}

}  // namespace orvale::check
