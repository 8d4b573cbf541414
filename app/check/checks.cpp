#include "checks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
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

namespace orvale::check {

namespace {

// Views of texts that outlive the set.
using TextViews = std::unordered_set<std::string_view>;

// A relative path as findings show it: "/" between names.
std::string shown(std::string_view gamePath)
{
    std::string text(gamePath);
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string plural(std::size_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

bool isSpaceOrTab(char c) noexcept { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) noexcept
{
    while (!text.empty() && isSpaceOrTab(text.front())) text.remove_prefix(1);
    while (!text.empty() && (isSpaceOrTab(text.back()) || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

// The names of an "ExcludedAncillaries" text: comma-separated, blanks around
// each name ignored, empty pieces passed over.
std::vector<std::string_view> excludedNames(std::string_view text)
{
    std::vector<std::string_view> names;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = trimmed(text.substr(0, comma));
        if (!piece.empty()) names.push_back(piece);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return names;
}

// Physical line numbers of a file's bytes, counted as the definitions reader
// counts them: CR LF, lone CR and lone LF each end one line.
class LineCounter {
public:
    explicit LineCounter(std::string_view bytes) noexcept : bytes_(bytes)
    {
        // Without a lone CR every line ends in LF, and LFs alone can be counted.
        std::size_t lone = 0;
        const std::size_t n = bytes.size();
        for (std::size_t i = 0; i + 1 < n; ++i)
            lone += static_cast<std::size_t>(bytes[i] == '\r' && bytes[i + 1] != '\n');
        loneCr_ = lone > 0 || (n > 0 && bytes[n - 1] == '\r');
    }

    // The 1-based line holding byte `at`; `at` never goes backwards.
    std::size_t lineAt(std::size_t at) noexcept
    {
        if (at <= pos_) return line_;
        if (!loneCr_) {
            line_ += static_cast<std::size_t>(std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                                                         bytes_.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
            pos_ = at;
            return line_;
        }
        while (pos_ < at) {
            const char c = bytes_[pos_++];
            if (c == '\n' || (c == '\r' && (pos_ >= bytes_.size() || bytes_[pos_] != '\n'))) ++line_;
        }
        return line_;
    }

private:
    std::string_view bytes_;
    bool loneCr_ = false;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
};

// A content line that the reader, at the top level, takes as the start of a
// trigger block. Within a block the same line is passed over, unless it
// holds a keyword of the block.
bool startsTriggerBlock(std::string_view line) noexcept
{
    return grammar::topLevelLine(line) == grammar::TopLevelLine::Trigger;
}

// Within a block: a line the block takes in rather than passes over.
bool heldByBlock(std::string_view line) noexcept { return grammar::triggerLine(line) != grammar::TriggerLine::Other; }

struct SwallowedTrigger {
    std::size_t line = 0;
    std::string name;
};

// The content of the physical line around byte `at`, its comment cut off.
std::string_view contentAround(std::string_view bytes, std::size_t at) noexcept
{
    std::size_t begin = at;
    while (begin > 0 && bytes[begin - 1] != '\r' && bytes[begin - 1] != '\n') --begin;
    std::size_t end = at;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    std::string_view text = bytes.substr(begin, end - begin);
    text = text.substr(0, text.find('\0'));
    return text.substr(0, text.find(grammar::kCommentStart));
}

// "Trigger" lines that the reader passed over because they lay inside the
// block of an earlier trigger that had no "AcquireAncillary" line yet. Each
// is keyed by the line of the trigger block that took it in.
std::unordered_map<std::size_t, std::vector<SwallowedTrigger>> findSwallowedTriggers(std::string_view bytes,
                                                                                   const ReadReport& report)
{
    std::unordered_map<std::size_t, std::vector<SwallowedTrigger>> swallowed;
    if (report.triggers.empty()) return swallowed;

    // Each line that would start a trigger block at the top level, once.
    std::vector<std::size_t> candidates;  // a byte of each such line
    std::size_t lineEnd = 0;
    for (std::size_t at = bytes.find(grammar::kTrigger); at != std::string_view::npos;
         at = bytes.find(grammar::kTrigger, at + 1)) {
        if (at < lineEnd) continue;
        const std::string_view text = contentAround(bytes, at);
        lineEnd = static_cast<std::size_t>(text.data() - bytes.data()) + text.size();
        if (at < lineEnd && startsTriggerBlock(text)) candidates.push_back(at);
    }
    // Every such line outside a block is a reported trigger, so when their
    // numbers agree and the whole file was read, no block took one in.
    if (!report.stoppedEarly && candidates.size() == report.triggers.size()) return swallowed;

    std::vector<std::size_t> reported;
    reported.reserve(report.triggers.size());
    for (const auto& t : report.triggers) reported.push_back(t.line);  // in file order
    LineCounter counter(bytes);
    for (const std::size_t at : candidates) {
        const std::size_t line = counter.lineAt(at);
        if (report.stoppedEarly && line >= report.stopLine) break;
        if (std::binary_search(reported.begin(), reported.end(), line)) continue;
        if (heldByBlock(contentAround(bytes, at))) continue;  // read as a line of the block
        // This one lay inside the block of the last reported trigger before it.
        const auto owner = std::lower_bound(reported.begin(), reported.end(), line);
        if (owner == reported.begin()) continue;
        const auto name = secondWord(trimmed(contentAround(bytes, at)));
        swallowed[*(owner - 1)].push_back({line, name ? std::string(*name) : std::string()});
    }
    return swallowed;
}

// The display-text file as 8-bit text: each code unit up to U+00FF by value;
// every other code unit, and U+0000, becomes a NUL, which no key name holds.
std::string narrowText(const DescriptionTable& table)
{
    const std::string_view units = table.unitBytes();
    std::string text(units.size() / 2, '\0');
    char* const out = text.data();
    const char* const in = units.data();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto low = static_cast<unsigned char>(in[2 * i]);
        const auto high = static_cast<unsigned char>(in[2 * i + 1]);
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
    std::size_t close = 0;  // the next "}" after the current "{"
    for (std::size_t open = text.find('{'); open != std::string_view::npos; open = text.find('{', open + 1)) {
        if (close <= open) {
            close = text.find('}', open + 1);
            if (close == std::string_view::npos) break;  // no key after this one is complete
        }
        if (close - open - 1 <= kLongestKey) keys.insert(text.substr(open + 1, close - open - 1));
    }
    return keys;
}

class Checker {
public:
    explicit Checker(std::string_view gameFolder) : folder_(gameFolder) {}

    CheckResult run()
    {
        const auto bytes = platform::readFile(folder_ + std::string(kDefinitionsFile));
        if (!bytes) return std::move(result_);
        result_.definitionsRead = true;

        report_ = readDefinitions(*bytes, records_, firstByName_);
        result_.ancillaries = records_.size();
        result_.triggers = report_.triggers.size();

        checkFileForm();
        checkStop();
        checkTriggers(*bytes);
        checkAncillaries();
        checkCutLines();
        checkDisplayTexts();
        checkEnumerations();
        checkPictures();

        std::stable_sort(result_.findings.begin(), result_.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        for (const auto& f : result_.findings) (f.severity == Severity::Error ? result_.errors : result_.warnings)++;
        return std::move(result_);
    }

private:
    void add(Severity severity, std::size_t line, std::string message)
    {
        result_.findings.push_back({severity, shown(kDefinitionsFile), line, std::move(message)});
    }
    void error(std::size_t line, std::string message) { add(Severity::Error, line, std::move(message)); }
    void warning(std::size_t line, std::string message) { add(Severity::Warning, line, std::move(message)); }

    std::size_t lineOf(int record) const
    {
        const auto i = static_cast<std::size_t>(record);
        return i < report_.ancillaryLines.size() ? report_.ancillaryLines[i] : 1;
    }

    void checkFileForm()
    {
        if (report_.gitLfsPointer)
            error(1, "the file is a Git LFS pointer, not the file itself: run git lfs pull");
        if (report_.byteOrderMark)
            warning(1, "the file begins with a UTF-8 byte-order mark; the editor passes over it and keeps it");
    }

    void checkStop()
    {
        if (!report_.stoppedEarly) return;
        std::string message = "reading stops at this line, which is not part of the file's grammar: " +
                              quoted(report_.stopText) + "; the rest of the file is invisible to the editor";
        const std::string_view text = report_.stopText;
        if (text.find('\t') != std::string_view::npos)
            message += " (a keyword must be followed by a space, not a tab)";
        else if (text.starts_with(grammar::kUnique))
            message += " (" + quoted(grammar::kUnique) + " must stand alone on its line)";
        error(report_.stopLine, std::move(message));
    }

    void checkTriggers(std::string_view bytes)
    {
        const auto swallowed = findSwallowedTriggers(bytes, report_);
        std::unordered_map<std::string_view, std::size_t> firstLine;  // views into report_
        for (const auto& t : report_.triggers) {
            if (!t.name.empty()) {
                const auto [first, isNew] = firstLine.try_emplace(t.name.view(), t.line);
                if (!isNew)
                    error(t.line, "trigger " + quoted(t.name) + " is defined twice (first at line " +
                                      std::to_string(first->second) + "); this one replaces the first");
            }
            if (!t.attached) error(t.line, unmatchedMessage(t));

            const auto taken = swallowed.find(t.line);
            if (taken != swallowed.end()) {
                const SwallowedTrigger& next = taken->second.front();
                std::string message = "trigger " + quoted(t.name) +
                                      " has no " + quoted(grammar::kAcquireAncillary) + " line before the next trigger: it runs on into " +
                                      (next.name.empty() ? std::string("the trigger") : "trigger " + quoted(next.name)) +
                                      " at line " + std::to_string(next.line);
                if (taken->second.size() > 1)
                    message += " and " + plural(taken->second.size() - 1, "more trigger", "more triggers");
                message += ", whose lines it takes as its own";
                if (!t.complete) message += ", and on to the end of the file";
                error(t.line, std::move(message));
            } else if (!t.complete) {
                error(t.line, "trigger " + quoted(t.name) +
                                  " has no " + quoted(grammar::kAcquireAncillary) + " line: its block runs to the end of the file");
            }
        }
    }

    std::string unmatchedMessage(const ReadReport::Trigger& t)
    {
        const std::string head = "trigger " + quoted(t.name);
        const auto name = prefixWord(t.name, grammar::kTriggerNamePrefix);
        if (!name)
            return head + " is not named " + quoted(grammar::kTriggerNamePrefix) +
                   " followed by an ancillary's name; the editor drops it";
        if (const int later = firstByName_.find(*name); later >= 0)
            return head + " comes before its ancillary " + quoted(*name) + " (line " + std::to_string(lineOf(later)) +
                   "); the editor drops it";
        return head + " has no ancillary " + quoted(*name) + "; the editor drops it";
    }

    void checkAncillaries()
    {
        for (int i = 0; i < records_.count(); ++i) {
            const AncillaryRecord& r = records_[i];
            const std::size_t line = lineOf(i);
            const std::string_view name = r.name.view();
            if (name.empty()) {
                error(line, "an " + quoted(grammar::kAncillary) + " line without a name");
            } else if (const int first = firstByName_.find(name); first != i) {
                error(line, "ancillary " + quoted(name) + " is defined twice (first at line " +
                                std::to_string(lineOf(first)) + "); the editor shows only the first");
            }

            const auto excluded = excludedNames(r.excludedAncillaries.view());
            if (excluded.size() > kMaxExcludedPerLine)
                error(line, "ancillary " + quoted(name) + " names " + std::to_string(excluded.size()) +
                                " ancillaries in one " + quoted(grammar::kExcludedAncillaries) + " line; the game takes at most " +
                                std::to_string(kMaxExcludedPerLine));
            bool excludesItself = false;
            for (const std::string_view other : excluded) {
                if (other == name) excludesItself = true;
                if (!firstByName_.contains(other))
                    warning(line, "ancillary " + quoted(name) + " excludes " + quoted(other) +
                                      ", which is not an ancillary");
            }
            if (r.unique && !excludesItself && !name.empty())
                warning(line, "unique ancillary " + quoted(name) + " does not exclude itself in " +
                                  quoted(grammar::kExcludedAncillaries));
        }
        for (const std::size_t line : report_.orphanLines)
            warning(line, "this line comes before the first " + quoted(grammar::kAncillary) + " line and is ignored");
    }

    void checkCutLines()
    {
        std::vector<std::size_t> lines = report_.cutLines;
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
        for (const std::size_t line : lines)
            warning(line, "a text on this line is longer than its field holds and is cut when read");
    }

    // The three display-text keys of a record: what each is called, and its key name.
    struct Key {
        const char* what;
        std::string_view line;  // the keyword of the definitions line the key comes from
        std::string_view name;
    };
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
        if (!bytes) {
            if (!records_.empty())
                error(lineOf(0), "the display-text file " + file + " is missing or cannot be read; the game crashes "
                                 "when it shows any of the " + plural(records_.size(), "ancillary", "ancillaries"));
            return;
        }
        DescriptionTable table;
        table.LoadFromBytes(std::move(*bytes));
        const std::string text = narrowText(table);
        const auto keys = displayTextKeys(text);
        auto found = [&](std::string_view key) {
            if (key.find_first_of(std::string_view("{}\0", 3)) == std::string_view::npos)
                return keys.contains(key);
            return table.FindEntry(EntrySlot::Name, key, EntryKind::NameEntry).found;
        };

        for (int i = 0; i < records_.count(); ++i) {
            const AncillaryRecord& r = records_[i];
            if (r.name.empty()) continue;
            for (const Key& key : keysOf(r)) {
                if (key.name.empty()) {
                    error(lineOf(i), "ancillary " + quoted(r.name) + " has no " + key.what + " key (no " +
                                         quoted(key.line) + " line), so its " + key.what + " cannot be found in " + file);
                } else if (!found(key.name)) {
                    const std::string_view bare = trimmed(key.name);
                    if (bare != key.name && found(bare))
                        warning(lineOf(i), std::string(key.what) + " key " + quoted(key.name) + " of ancillary " +
                                               quoted(r.name) + " ends in a blank: the editor looks for " +
                                               quoted("{" + std::string(key.name) + "}") + ", which is not in " + file);
                    else
                        error(lineOf(i), std::string(key.what) + " " + quoted("{" + std::string(key.name) + "}") +
                                             " of ancillary " + quoted(r.name) + " is missing from " + file +
                                             "; the game crashes when it shows the ancillary");
                }
            }
        }
    }

    void checkEnumerations()
    {
        if (records_.empty()) return;
        const std::string file = shown(kEnumerationsFile);
        const auto bytes = platform::readFile(folder_ + std::string(kEnumerationsFile));
        if (!bytes) {
            warning(lineOf(0), "the enumeration file " + file +
                                   " is missing or cannot be read; the names of no ancillary are checked against it");
            return;
        }
        TextViews names;  // views into `bytes`
        const std::string_view text = *bytes;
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
                const std::string_view name = trimmed(key.name);
                if (name.empty()) continue;  // reported with the display texts
                if (!names.contains(name))
                    warning(lineOf(i), std::string(key.what) + " key " + quoted(name) + " of ancillary " +
                                           quoted(r.name) + " is not in " + file);
            }
        }
    }

    void checkPictures()
    {
        struct Use {
            int first = 0;
            std::size_t count = 0;
        };
        std::vector<std::string_view> order;  // distinct picture names, in order of first use
        std::unordered_map<std::string_view, Use> uses;
        for (int i = 0; i < records_.count(); ++i) {
            const AncillaryRecord& r = records_[i];
            if (r.image.empty()) {
                warning(lineOf(i), "ancillary " + quoted(r.name) + " has no picture (no " + quoted(grammar::kImage) + " line)");
                continue;
            }
            const auto [it, isNew] = uses.try_emplace(r.image.view(), Use{i, 0});
            if (isNew) order.push_back(r.image.view());
            ++it->second.count;
        }
        if (order.empty()) return;

        const std::string folderShown = shown(kPictureFolder);
        std::string folderPath = folder_ + std::string(kPictureFolder);
        folderPath.pop_back();
        if (!platform::isDirectory(folderPath)) {
            warning(lineOf(uses[order.front()].first),
                    "the picture folder " + folderShown + " is missing; the ancillaries name " +
                        plural(order.size(), "picture", "pictures") + ", none of which is checked");
            return;
        }
        for (const std::string_view picture : order) {
            const Use& use = uses[picture];
            const std::string users = use.count == 1
                                          ? "of ancillary " + quoted(records_[use.first].name)
                                          : "used by " + std::to_string(use.count) + " ancillaries, the first " +
                                                quoted(records_[use.first].name) + ",";
            TgaImage image;
            const TgaResult loaded = image.load(folder_ + std::string(kPictureFolder) + std::string(picture));
            if (loaded == TgaResult::OpenFailed) {
                warning(lineOf(use.first), "picture " + quoted(picture) + " " + users + " is missing from " + folderShown);
            } else if (loaded != TgaResult::Ok) {
                warning(lineOf(use.first), "picture " + quoted(picture) + " " + users + " cannot be decoded (" +
                                               toString(loaded) + "); the editor shows its placeholder");
            } else if (image.width() != kPictureWidth || image.height() != kPictureHeight ||
                       (image.depth() != 24 && image.depth() != 32)) {
                warning(lineOf(use.first), "picture " + quoted(picture) + " " + users + " is " +
                                               std::to_string(image.width()) + "x" + std::to_string(image.height()) +
                                               " at " + std::to_string(image.depth()) + " bits, not 33x41 at 24 or 32 "
                                               "bits; the editor shows its placeholder");
            }
        }
    }

    std::string folder_;
    CheckResult result_;
    RecordList records_;
    ReadReport report_;
    // The first record of each name, from the read.
    NameIndex firstByName_;
};

}  // namespace

CheckResult checkGameFolder(std::string_view gameFolder) { return Checker(gameFolder).run(); }

std::string gameFolderPrefix(std::string_view argument)
{
    std::string folder(argument);
    if (!folder.empty() && !platform::isSeparator(folder.back())) folder += platform::nativeSeparator();
    return folder;
}

std::string formatFinding(const Finding& finding)
{
    return finding.file + ":" + std::to_string(finding.line) +
           (finding.severity == Severity::Error ? ": error: " : ": warning: ") + finding.message;
}

std::string formatSummary(const CheckResult& result)
{
    if (!result.definitionsRead) return "orvale-check: the definitions file " + shown(kDefinitionsFile) + " cannot be read";
    return "orvale-check: " + plural(result.errors, "error", "errors") + ", " +
           plural(result.warnings, "warning", "warnings") + " in " +
           plural(result.ancillaries, "ancillary", "ancillaries") + " and " +
           plural(result.triggers, "trigger", "triggers");
}

std::string formatReport(const CheckResult& result)
{
    std::string out;
    for (const auto& f : result.findings) {
        out += formatFinding(f);
        out += '\n';
    }
    out += formatSummary(result);
    out += '\n';
    return out;
}

int exitStatus(const CheckResult& result) noexcept
{
    if (!result.definitionsRead) return 2;
    return result.errors > 0 ? 1 : 0;
}

std::string_view helpText() noexcept
{
    return R"(Usage: orvale-check [GAME_FOLDER]

Checks the ancillaries of a game folder (the working directory when none is
given) with the readers of the Orvale editor, and changes no file. Reads
  data/export_descr_ancillaries.txt       the definitions (required)
  data/text/export_ancillaries.txt        the display texts
  data/export_descr_ancillary_enums.txt   the enumeration file
  data/ui/ancillaries/                    the pictures

Each finding is one line, FILE:LINE: error: MESSAGE or FILE:LINE: warning:
MESSAGE, with FILE relative to the game folder; a summary line follows.
LINE is the line of the ancillary's "Ancillary" line or the trigger's
"Trigger" line.

Errors:
  - reading stops at a line the file's grammar does not know (a tab after a
    keyword, "Unique" with a blank after it, an unknown word): everything
    after it is invisible to the editor
  - a trigger whose ancillary cannot be found before it (its name is not
    "trigger_" followed by an ancillary's name): the editor drops it
  - two ancillaries of one name, or two triggers of one name
  - a trigger block without an "AcquireAncillary" line: it runs on into the
    next trigger, or to the end of the file
  - an ancillary without a name
  - an ancillary whose display name {NAME}, description or effects
    description key is missing from the display-text file, or that has no
    description or effects description key: the game crashes when it shows
    the ancillary (a missing display-text file is one finding)
  - more than three names in one "ExcludedAncillaries" line (the game's limit)

Warnings:
  - an excluded name that is not an ancillary
  - a unique ancillary that does not exclude itself
  - an ancillary without a picture; a picture missing from the picture folder,
    or one that is not a 33x41 TGA picture of 24 or 32 bits that the editor
    can show (each picture once, at its first ancillary; a missing picture
    folder is one finding)
  - a name, description key or effects description key that is not a line of
    the enumeration file (a missing enumeration file is one finding)
  - a display-text key that ends in a blank, so the editor does not find it
  - a text longer than its field, cut when read
  - a definition line before the first "Ancillary" line, ignored

Exit status: 0 when there is no error, 1 when there is at least one,
2 when the definitions file cannot be read or the arguments are wrong.
)";
}

}  // namespace orvale::check
