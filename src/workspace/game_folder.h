// The game's install folder, which prefixes every data file the editor
// opens, and the one-line settings file that remembers it between runs.
//
// The folder's text normally ends in a separator; every data path is the
// folder followed directly by a relative path in the game's spelling
// ("data\export_descr_ancillaries.txt"), with nothing added between them.
// The platform layer maps such paths onto the file system ("\" separates
// too, letter case is matched where needed, paths over 255 characters are
// refused as if the file could not be opened).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/data_paths.h"

namespace orvale {

// The definitions file's path relative to the game folder.
inline constexpr std::string_view kDefinitionsFileName = kDefinitionsFile;

// The settings file in the working directory: read under the first name,
// written under the second; both reach the same file on every system.
inline constexpr std::string_view kSettingsReadName = "Tamsel.ini";
inline constexpr std::string_view kSettingsWriteName = "tamsel.ini";
// The settings file yields at most this many characters of its first line.
inline constexpr std::size_t kSettingsMaxChars = 254;

// Title of the folder browser that the "Change" button opens.
inline constexpr std::string_view kFolderBrowserTitle = "Locate your RTW install folder";

class GameFolder {
public:
    // `workingDirectory` is the folder of the settings file and the default
    // game folder; empty stands for the process's working directory at the
    // time of construction. Tests pass a folder of their own.
    explicit GameFolder(std::string workingDirectory = {});

    // Start-up: the working directory followed by a separator (always
    // appended, so a root gives two in a row); then, when the settings file
    // can be read, its first line exactly as read (text mode, at most 254
    // characters, a line end kept, nothing appended or trimmed; an empty file
    // gives the empty folder, so every data path is relative).
    void findAtStartUp();

    // A folder chosen in the folder browser: the path, with a separator
    // appended unless its last character already is one ("\" or "/").
    void setChosen(std::string_view path);

    // Writes the folder's text, unchanged and without a line end, as the
    // whole content of the settings file. False when it could not be written
    // (the folder then holds for this run only).
    bool remember() const;

    // Sets the text as it stands (what a settings file would give).
    void setText(std::string text) { text_ = std::move(text); }

    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    [[nodiscard]] const std::string& workingDirectory() const noexcept { return workingDirectory_; }

    // text() followed directly by `relative`.
    [[nodiscard]] std::string path(std::string_view relative) const;
    [[nodiscard]] std::string definitionsPath() const { return path(kDefinitionsFileName); }

    // Where the settings file is read and written. When a file that reading
    // reaches exists, writing goes to that very file, so that the two names
    // never part on a file system where letter case matters.
    [[nodiscard]] std::string settingsReadPath() const;
    [[nodiscard]] std::string settingsWritePath() const;

private:
    [[nodiscard]] std::string inWorkingDirectory(std::string_view name) const;

    std::string workingDirectory_;
    std::string text_;
};

}  // namespace orvale
