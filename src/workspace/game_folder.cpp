/*
 * Holds the text that prefixes the game's data paths and carries it between runs in a settings
 * file. The settings file is looked for in the working directory, which is fixed at construction,
 * so choosing another game folder does not move it.
 */
#include "workspace/game_folder.h"

#include "platform/files.h"
#include "platform/paths.h"

namespace orvale {

GameFolder::GameFolder(std::string workingDirectory)
    : workingDirectory_(workingDirectory.empty() ? platform::currentDirectory() : std::move(workingDirectory))
{
}

void GameFolder::findAtStartUp()
{
    text_ = workingDirectory_ + platform::nativeSeparator();
    if (auto line = platform::readTextLine(settingsReadPath(), kSettingsMaxChars)) text_ = std::move(*line);
}

void GameFolder::setChosen(std::string_view path)
{
    text_.assign(path);
    // The empty test comes first because back() needs a character. "C:/RTW/" stays as it is, and
    // an empty path becomes a lone separator.
    if (text_.empty() || !platform::isSeparator(text_.back())) text_ += platform::nativeSeparator();
}

bool GameFolder::remember() const { return platform::writeTextFile(settingsWritePath(), text_); }

std::string GameFolder::path(std::string_view relative) const
{
    std::string full;
    full.reserve(text_.size() + relative.size());
    full += text_;
    full += relative;
    return full;
}

std::string GameFolder::inWorkingDirectory(std::string_view name) const
{
    std::string full = workingDirectory_;
    // An empty directory gets no separator, which would turn the relative name into a path from
    // the root.
    if (!full.empty() && !platform::isSeparator(full.back())) full += platform::nativeSeparator();
    full += name;
    return full;
}

std::string GameFolder::settingsReadPath() const { return inWorkingDirectory(kSettingsReadName); }

std::string GameFolder::settingsWritePath() const
{
    std::string read = settingsReadPath();
    if (platform::fileExists(read)) return read;
    return inWorkingDirectory(kSettingsWriteName);
}

}  // namespace orvale
