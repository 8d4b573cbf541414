// A file that another program rewrites in place (cut to nothing, then
// written again, as a text editor saving or `cp` over it does) while the
// file layer reads it: every read ends, and hands over either a state the
// file really had or the Changing status.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace orvale::platform {
namespace {

// A text of `size` bytes in lines, each line telling its own number and `tag`.
std::string linesOf(char tag, std::size_t size)
{
    std::string text;
    for (int line = 0; text.size() < size; ++line) text += tag + std::to_string(line) + " of the file\r\n";
    text.resize(size);
    return text;
}

// What a file being written from its start holds at some moment: a start of `full`.
bool isStartOf(std::string_view bytes, std::string_view full) { return full.substr(0, bytes.size()) == bytes; }

TEST(ChangingFile, ReadsWhileAnotherThreadRewritesTheFileInPlace)
{
    test::TempFolder tmp;
    // Both larger than the size from which files used to be mapped into memory.
    const std::string first = linesOf('a', 150000);
    const std::string second = linesOf('b', 90000);
    tmp.write("data/export_descr_ancillaries.txt", first);
    const std::string native = tmp.file("data/export_descr_ancillaries.txt");

    std::atomic<bool> stop{false};
    std::atomic<long> rewrites{0};
    // The other program: opening for writing cuts the file to nothing, then
    // one or the other text is written into the same file.
    std::thread other([&] {
        for (long k = 0; !stop.load(); ++k) {
            std::ofstream out(native, std::ios::binary | std::ios::trunc);
            const std::string& text = k % 2 == 0 ? second : first;
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            out.close();
            rewrites.fetch_add(1);
            // Whole for a moment, so that reads meet the file in every state.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    while (rewrites.load() < 2) std::this_thread::yield();

    int whole = 0;
    int changing = 0;
    int partial = 0;
    int empty = 0;
    // Reads go on until the file has been rewritten many times over.
    for (int read = 0; read < 400 || rewrites.load() < 60; ++read) {
        const FileRead r = readDataFile(tmp.path() + "data\\export_descr_ancillaries.txt");
        if (r.status == ReadStatus::Changing) {
            ++changing;
            continue;
        }
        ASSERT_EQ(r.status, ReadStatus::Ok) << "read " << read;
        EXPECT_EQ(r.size, r.bytes.size());
        if (r.bytes == first || r.bytes == second) {
            ++whole;
        } else {
            // The file as it was between its cut and the end of its writing;
            // never a mix of the two texts.
            EXPECT_TRUE(isStartOf(r.bytes, first) || isStartOf(r.bytes, second))
                << "read " << read << ": " << r.bytes.size() << " bytes that the file never held";
            ++(r.bytes.empty() ? empty : partial);
        }
    }
    stop.store(true);
    other.join();
    // Not a check: how the reads went, for whoever looks.
    std::printf("%d whole, %d empty, %d part written, %d changing; %ld rewrites\n", whole, empty, partial,
                changing, rewrites.load());
}

}  // namespace
}  // namespace orvale::platform
