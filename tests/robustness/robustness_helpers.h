// Helpers of the robustness tests: a game folder written by the test, a
// snapshot of every file and folder under it, and names for tables of cases.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "support/temp_folder.h"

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
// by path relative to it with "/" separators.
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
        if (it->is_directory(ec))
            shot[rel] = "<folder>";
        else
            shot[rel] = readBytes(it->path().string());
    }
    return shot;
}

// Test names from the `what` of a table of cases.
struct WhatName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const
    {
        std::string name;
        for (const char c : std::string_view(param.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    }
};

}  // namespace orvale::test
