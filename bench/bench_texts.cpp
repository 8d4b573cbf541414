// Loading the display-text file and finding one ancillary's three entries,
// against the floor of merely reading the file's bytes.
#include <benchmark/benchmark.h>

#include "ratios.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/files.h"
#include "texts/description_table.h"

namespace {

using namespace orvale;

// Must stay above 5000, because BM_RewriteToBytes names anc_5000 outright.
constexpr int kAncillaries = 10000;

// A display-text file laid out like the game's: comment lines, then per
// ancillary a name entry and, further down, its two text entries, with a few
// characters beyond U+00FF in the texts.
std::string generateDisplayTextFile(int count)
{
    std::u16string text = u"\u00AC Lines that begin with \u00AC are comments\r\n\u00AC---------------------\r\n\r\n";
    for (int i = 0; i < count; ++i) {
        const std::u16string n = widenByValue("anc_" + std::to_string(i));
        text += u"{" + n + u"}\tAncillary number " + n + u"\r\n\r\n";
        text += u"{" + n + u"_desc}\r\n\u201CA retainer of long service, trusted by the household and feared by "
                          u"its rivals\u2026\u201D\r\n\r\n\u00AC---------------\r\n\r\n";
    }
    // The effects texts come in a second pass, behind all names and descriptions. Between the
    // description of anc_0 and its effects text lie the first two entries of 9,999 other
    // ancillaries, so the three look-ups for one name reach into distant parts of the file.
    for (int i = 0; i < count; ++i) {
        const std::u16string n = widenByValue("anc_" + std::to_string(i));
        text += u"{" + n + u"_effects_desc}\r\n+1 Influence, +1 Management\r\n\r\n";
    }
    // The byte order mark of UTF-16 little-endian, which must stand before the text.
    std::string bytes = "\xFF\xFE";
    WriteWideText(bytes, text);
    return bytes;
}

// Writes the file for a count on the first request and remembers its path; later calls cost one
// map look-up. The returned reference stays valid when other counts are added, since std::map does
// not move its elements.
const std::string& fileOf(int count)
{
    static std::map<int, std::string> paths;
    auto it = paths.find(count);
    if (it == paths.end()) {
        // The count is part of the name, so files of different sizes do not overwrite each other:
        // 10000 gives orvale-bench-texts-10000.txt.
        const std::string path =
            (std::filesystem::temp_directory_path() / ("orvale-bench-texts-" + std::to_string(count) + ".txt"))
                .string();
        if (platform::replaceFile(path, generateDisplayTextFile(count)) != platform::WriteStatus::Ok) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
        it = paths.emplace(count, path).first;
    }
    return it->second;
}

void BM_ReadFileBytes(benchmark::State& state)
{
    // Asked for before the loop, so that generating the file is not timed. The benchmarks below do
    // the same.
    const std::string& path = fileOf(kAncillaries);
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = platform::readFile(path);
        size = bytes->size();
        benchmark::DoNotOptimize(bytes->data());
    }
    // Every pass reads the same file, so the last size times the number of passes is the total.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Load and the three look-ups of ancillary anc_<range(0)>.
void BM_LoadAndFind(benchmark::State& state)
{
    const std::string& path = fileOf(kAncillaries);
    const std::string name = "anc_" + std::to_string(state.range(0));
    for (auto _ : state) {
        // A new table on each pass, so that nothing kept from an earlier load or look-up shortens
        // the next one.
        DescriptionTable table;
        if (!table.Load(path)) state.SkipWithError("load failed");
        auto a = table.FindEntry(EntrySlot::Name, name, EntryKind::NameEntry);
        auto b = table.FindEntry(EntrySlot::Description, name + "_desc", EntryKind::TextEntry);
        auto c = table.FindEntry(EntrySlot::Effects, name + "_effects_desc", EntryKind::TextEntry);
        if (!a.found || !b.found || !c.found) state.SkipWithError("entry not found");
        benchmark::DoNotOptimize(table.size());
    }
}

// The load of BM_LoadAndFind without its look-ups; the difference between the two times is the
// cost of finding.
void BM_LoadOnly(benchmark::State& state)
{
    const std::string& path = fileOf(kAncillaries);
    for (auto _ : state) {
        DescriptionTable table;
        if (!table.Load(path)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(table.size());
    }
}

// One character typed into the description of the ancillary in the middle:
// the file's bytes with that text written in place.
void BM_RewriteToBytes(benchmark::State& state)
{
    // Loading and finding are preparation here; only RewriteToBytes runs inside the timed loop.
    DescriptionTable table;
    table.Load(fileOf(kAncillaries));
    const FoundEntry n = table.FindEntry(EntrySlot::Name, "anc_5000", EntryKind::NameEntry);
    const FoundEntry d = table.FindEntry(EntrySlot::Description, "anc_5000_desc", EntryKind::TextEntry);
    const FoundEntry e = table.FindEntry(EntrySlot::Effects, "anc_5000_effects_desc", EntryKind::TextEntry);
    // Key and text in turn for name, description and effects. Name and effects go back as found
    // and only the description gains an x, so one text differs from the file. value_or turns an
    // entry without a text into an empty one.
    const DescriptionFields fields{n.keyText, n.text.value_or(u""), d.keyText, d.text.value_or(u"") + u"x",
                                   e.keyText, e.text.value_or(u"")};
    for (auto _ : state) {
        std::optional<std::string> out = table.RewriteToBytes(fields);
        if (!out) state.SkipWithError("nothing to write");
        benchmark::DoNotOptimize(out->data());
    }
}

BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);
// The first, middle and last ancillary: 0, 5000 and 9999, the highest number in the file.
BENCHMARK(BM_LoadAndFind)->Arg(0)->Arg(kAncillaries / 2)->Arg(kAncillaries - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewriteToBytes)->Unit(benchmark::kMillisecond);

// Load and the three look-ups of one ancillary, as the descriptions dialog
// does them when it opens.
void loadAndFind(const std::string& name)
{
    DescriptionTable table;
    if (!table.Load(fileOf(kAncillaries))) std::exit(1);
    auto a = table.FindEntry(EntrySlot::Name, name, EntryKind::NameEntry);
    auto b = table.FindEntry(EntrySlot::Description, name + "_desc", EntryKind::TextEntry);
    auto c = table.FindEntry(EntrySlot::Effects, name + "_effects_desc", EntryKind::TextEntry);
    // Uses the results, so that the compiler cannot drop the look-ups as unneeded.
    benchmark::DoNotOptimize(a.found && b.found && c.found);
}

// The bytes of the file with one character typed into the description of
// the ancillary in the middle, as the dialog's Save writes them.
void editInPlace()
{
    // Table and fields are kept between calls: the first call loads and looks up, later ones only
    // rewrite. A size of zero marks the first call, and the fields are filled in the same branch,
    // so they belong to the loaded table.
    static DescriptionTable table;
    static DescriptionFields fields;
    if (table.size() == 0) {
        if (!table.Load(fileOf(kAncillaries))) std::exit(1);
        const std::string name = "anc_" + std::to_string(kAncillaries / 2);
        const FoundEntry n = table.FindEntry(EntrySlot::Name, name, EntryKind::NameEntry);
        const FoundEntry d = table.FindEntry(EntrySlot::Description, name + "_desc", EntryKind::TextEntry);
        const FoundEntry e = table.FindEntry(EntrySlot::Effects, name + "_effects_desc", EntryKind::TextEntry);
        fields = {n.keyText, n.text.value_or(u""), d.keyText, d.text.value_or(u"") + u"x", e.keyText,
                  e.text.value_or(u"")};
    }
    std::optional<std::string> out = table.RewriteToBytes(fields);
    if (!out) std::exit(1);
    benchmark::DoNotOptimize(out->data());
}

// The divisor of all three ratios in main.
void readBytes()
{
    auto bytes = platform::readFile(fileOf(kAncillaries));
    benchmark::DoNotOptimize(bytes->data());
}

}  // namespace

int main(int argc, char** argv)
{
    // The status is held back because the file can be removed only after the benchmarks and ratios
    // have finished with it.
    const int status = orvale::bench::runBenchmarks(argc, argv, [] {
        using orvale::bench::pairedRatio;
        using orvale::bench::printRatio;
        const std::string last = "anc_" + std::to_string(kAncillaries - 1);
        const std::string middle = "anc_" + std::to_string(kAncillaries / 2);
        printRatio("load + find last of 10k / read bytes", pairedRatio([&] { loadAndFind(last); }, readBytes), 3);
        printRatio("load + find middle of 10k / read bytes", pairedRatio([&] { loadAndFind(middle); }, readBytes), 3);
        printRatio("edit one text of 10k in place / read bytes", pairedRatio(editInPlace, readBytes), 3);
    });
    std::error_code ec;
    // With an error code remove does not throw, so a file that cannot be deleted leaves the
    // returned status as it was.
    std::filesystem::remove(fileOf(kAncillaries), ec);
    return status;
}
