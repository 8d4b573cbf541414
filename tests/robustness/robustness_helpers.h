// Helpers of the robustness tests: a game folder written by the test, a
// snapshot of every file and folder under it, and names for tables of cases.
#pragma once

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

#include "support/fake_window.h"
#include "support/temp_folder.h"
#include "texts/descriptions_dialog_state.h"
#include "texts/new_ancillary.h"
#include "workspace/editor_session.h"

namespace orvale::test {

// A definitions file of two ancillaries and their triggers, CR LF line ends.
inline constexpr std::string_view kGameDefinitions =
    ";Hand-written by a modder, with a comment the editor drops on Save\r\n"
    "\r\n"
    "Ancillary alpha\r\n"
    "    Image alpha.tga\r\n"
    "    Description alpha_desc\r\n"
    "    EffectsDescription alpha_effects_desc\r\n"
    "    Effect Influence  1\r\n"
    "\r\n"
    "Ancillary beta\r\n"
    "    Image beta.tga\r\n"
    "    ExcludeCultures roman\r\n"
    "    Description beta_desc\r\n"
    "    EffectsDescription beta_effects_desc\r\n"
    "    Effect Command  2\r\n"
    "\r\n"
    "Trigger trigger_alpha\r\n"
    "    WhenToTest CharacterTurnEnd\r\n"
    "    Condition EndedInSettlement\r\n"
    "\r\n"
    "    AcquireAncillary alpha chance 8\r\n"
    "\r\n"
    "Trigger trigger_beta\r\n"
    "    WhenToTest CharacterTurnEnd\r\n"
    "    Condition not AtSea\r\n"
    "\r\n"
    "    AcquireAncillary beta chance 5\r\n";

// The backup of an earlier save, which a failed save must leave alone too.
inline constexpr std::string_view kEarlierBackup = ";the file as it was two saves ago\r\n";

// The display-text entries of alpha, before encoding.
inline constexpr std::string_view kGameDescriptions =
    "{alpha} Alpha the Scribe\r\n\r\n"
    "{alpha_desc}\r\nKeeps the records.\r\n\r\n"
    "{alpha_effects_desc}\r\nInfluence +1\r\n\r\n"
    "{beta} Beta\r\n\r\n";

inline constexpr std::string_view kGameEnums = "alpha\r\nalpha_desc\r\nalpha_effects_desc\r\n";

inline constexpr std::string_view kDefinitionsPath = "data/export_descr_ancillaries.txt";
inline constexpr std::string_view kBackupPath = "data/export_descr_ancillaries.txt.bak";
inline constexpr std::string_view kDescriptionsPath = "data/text/export_ancillaries.txt";
inline constexpr std::string_view kEnumsPath = "data/export_descr_ancillary_enums.txt";

// Every file under a folder with its bytes, and every folder (as "<folder>"),
// by path relative to it with "/" separators. What is not a plain file is
// named and never opened: a symbolic link by what it names, a FIFO or a
// device by its kind; a file over a megabyte by its size and its first
// kilobyte.
using Snapshot = std::map<std::string, std::string>;

inline Snapshot snapshotOf(const std::string& root)
{
    namespace fs = std::filesystem;
    Snapshot shot;
    std::error_code ec;
    const fs::path base(root);
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string rel = it->path().lexically_relative(base).generic_string();
        const fs::file_status own = it->symlink_status(ec);
        if (fs::is_symlink(own)) {
            shot[rel] = "<link to " + fs::read_symlink(it->path(), ec).generic_string() + ">";
        } else if (fs::is_directory(own)) {
            shot[rel] = "<folder>";
        } else if (!fs::is_regular_file(own)) {
            shot[rel] = "<neither file nor folder>";
        } else if (const auto size = fs::file_size(it->path(), ec); size > (1u << 20)) {
            std::string start(1024, '\0');
            std::ifstream(it->path(), std::ios::binary).read(start.data(), 1024);
            shot[rel] = "<" + std::to_string(size) + " bytes> " + start;
        } else {
            shot[rel] = readBytes(it->path().string());
        }
    }
    return shot;
}

// Writes `bytes` to the native path `path`, creating its folders; false when
// that cannot be done (a path too long for the system, for instance).
inline bool putFile(const std::string& path, std::string_view bytes)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// One game folder with an editor session, a descriptions dialog and a new
// ancillary dialog on it. The game folder is the temporary folder itself
// unless a test moves it (`game`, ending in the native separator).
struct Bench {
    TempFolder folder;
    std::string game = folder.path();
    FakeWindow window;
    std::unique_ptr<EditorSession> session;
    std::unique_ptr<DescriptionsDialogState> descriptions;
    NewAncillaryDialogState creator;
    bool created = false;

    [[nodiscard]] std::string workingDirectory() const
    {
        std::string dir = folder.path();
        dir.pop_back();
        return dir;
    }
    [[nodiscard]] Snapshot snapshot() const { return snapshotOf(folder.path()); }

    // `relative` ("data/...") under the game folder, as a native path.
    [[nodiscard]] std::string native(std::string_view relative) const
    {
        std::string rel(relative);
        for (char& c : rel)
            if (c == '/' || c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
        return game + rel;
    }
    // The full path as the editor builds it and names it in its messages.
    [[nodiscard]] std::string path(std::string_view relative) const
    {
        std::string gamePath(relative);
        for (char& c : gamePath)
            if (c == '/') c = '\\';
        return game + gamePath;
    }
    bool put(std::string_view relative, std::string_view bytes) const { return putFile(native(relative), bytes); }

    // The files of a game install; `without` names one to leave out. The
    // settings file in the working directory names the game folder.
    void writeGame(std::string_view without = {})
    {
        const std::pair<std::string_view, std::string> files[] = {
            {kDefinitionsPath, std::string(kGameDefinitions)},
            {kBackupPath, std::string(kEarlierBackup)},
            {kDescriptionsPath, utf16le(kGameDescriptions, true)},
            {kEnumsPath, std::string(kGameEnums)},
        };
        for (const auto& [relative, bytes] : files)
            if (relative != without) put(relative, bytes);
        std::error_code ec;
        std::filesystem::create_directories(native("data/text"), ec);
        if (without != "Tamsel.ini") folder.write("Tamsel.ini", game);
        folder.write("other/data/export_descr_ancillaries.txt", "Ancillary other\r\n    Image other.tga\r\n");
    }

    // A session on the game folder, loaded; what the load showed is kept.
    EditorSession& openSession(bool expectLoaded = true)
    {
        session = std::make_unique<EditorSession>(window, workingDirectory());
        session->gameFolder().setText(game);
        session->panel().gamePath = game;
        EXPECT_EQ(session->LoadWorkspace(), expectLoaded);
        return *session;
    }

    void pick(std::string_view name)
    {
        EditingPanel& panel = session->panel();
        const int at = panel.ancillaries.find(name);
        ASSERT_GE(at, 0) << name;
        panel.ancillaries.select(at);
        session->SelectAncillary();
    }

    [[nodiscard]] std::string shownName() const
    {
        const int shown = session->workspace().shownIndex;
        return shown < 0 ? std::string() : session->panel().ancillaries.text(shown);
    }
};

}  // namespace orvale::test
