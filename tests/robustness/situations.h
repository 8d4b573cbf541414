// The situations of the robustness tables: a game folder set up by the
// test, one action of the user on it, and what the editor is to do: the
// messages it shows, the files it writes (no other file written, changed or
// left behind), and whatever else the case checks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "image/find_picture.h"
#include "image/preview_picture.h"
#include "platform/files.h"
#include "robustness_helpers.h"
#include "texts/descriptions_dialog_state.h"
#include "texts/new_ancillary.h"
#include "workspace/editor_session.h"

namespace orvale::test {

namespace fs = std::filesystem;
using platform::FaultPlan;

enum class Action {
    Load,              // LoadWorkspace on the game folder
    Start,             // the window's start: settings file, then load
    Save,              // load, tick "Unique" on the shown ancillary, Save
    OpenDescriptions,  // the descriptions dialog of alpha opens
    SaveDescriptions,  // ... and saves a new display name
    Create,            // "Create New Ancillary" gamma, both options ticked
    Preview,           // every ancillary shown, every picture file previewed
    ChangeFolder,      // the window's start, then "Change" to the game folder
};

struct Outcome : Bench {
    bool result = false;  // what the action's operation returned
    int previews = 0;
    int placeholders = 0;
};

struct Situation {
    const char* what;
    // Writes the situation; a text is a reason to skip the case.
    std::function<std::optional<std::string>(Outcome&)> setup;
    Action action;
    std::optional<FaultPlan> plan;
    // The messages the user sees, in order.
    std::function<std::vector<std::string>(const Outcome&)> messages;
    // Files (relative to the temporary folder) that the action writes.
    std::vector<std::string> written;
    // The rest of the stated behaviour.
    std::function<void(Outcome&)> check;
};

inline void PrintTo(const Situation& s, std::ostream* out) { *out << s.what; }

inline std::vector<std::string> none(const Outcome&) { return {}; }

inline std::vector<std::string> saveFailed(const Outcome&) { return {std::string(kSaveFailedMessage)}; }

inline std::vector<std::string> errorLoading(const Outcome& o) { return {"Error loading " + o.path(kDescriptionsPath)}; }

// Both appends fail; then the new ancillary is shown in an empty workspace,
// whose Available effects do not list its default effect.
inline std::vector<std::string> bothAppendsFail(const Outcome& o)
{
    return {"Failed to open file " + o.path(kEnumsPath), "Failed to open file " + o.path(kDescriptionsPath),
            std::string(kEffectNotFoundMessage)};
}

// A load that found no definitions file to read: every control empty, the
// count box reading "0 Ancillaries", nothing to save.
inline void nothingLoaded(Outcome& o)
{
    EXPECT_FALSE(o.result);
    const EditorSession& s = *o.session;
    EXPECT_EQ(s.workspace().records.count(), 0);
    EXPECT_EQ(s.workspace().shownIndex, -1);
    EXPECT_EQ(s.panel().ancillaries.count(), 0);
    EXPECT_EQ(s.panel().count, "0 Ancillaries");
    EXPECT_FALSE(s.hasUnsavedEdits());
}

// ---- Running an action ------------------------------------------------------

inline void run(Outcome& o, const Situation& s)
{
    switch (s.action) {
    case Action::Load:
        o.session = std::make_unique<EditorSession>(o.window, o.workingDirectory());
        o.session->gameFolder().setText(o.game);
        o.result = o.session->LoadWorkspace();
        break;
    case Action::Start:
        o.session = std::make_unique<EditorSession>(o.window, o.workingDirectory());
        o.session->Start();
        break;
    case Action::ChangeFolder:
        o.session = std::make_unique<EditorSession>(o.window, o.workingDirectory());
        o.session->Start();
        o.window.folders = {o.game};
        o.session->ChangeGameFolder();
        break;
    case Action::Save: {
        o.session = std::make_unique<EditorSession>(o.window, o.workingDirectory());
        o.session->gameFolder().setText(o.game);
        o.session->LoadWorkspace();
        if (o.session->workspace().shownIndex >= 0) o.session->panel().unique = true;
        if (s.plan) platform::setFaultPlan(*s.plan);
        o.result = o.session->SaveAll();
        platform::clearFaultPlan();
        break;
    }
    case Action::OpenDescriptions:
    case Action::SaveDescriptions:
        o.descriptions = std::make_unique<DescriptionsDialogState>(o.game, "alpha", "alpha_desc", "alpha_effects_desc");
        o.result = o.descriptions->Open(o.window);
        if (s.action == Action::SaveDescriptions && o.result) {
            o.descriptions->fields().nameText = u"Alpha the Archivist";
            o.result = o.descriptions->Save(o.window);
        }
        break;
    case Action::Create:
        o.session = std::make_unique<EditorSession>(o.window, o.workingDirectory());
        o.session->gameFolder().setText(o.game);
        o.session->LoadWorkspace();
        o.creator.name = "gamma";
        o.result = o.creator.Create(o.game, o.session->workspace().records, o.window);
        if (o.result) o.session->AddNewAncillary(o.creator.record());
        break;
    case Action::Preview: {
        o.session = std::make_unique<EditorSession>(o.window, o.workingDirectory());
        o.session->gameFolder().setText(o.game);
        const auto preview = [&o](const PreviewPicture& picture) {
            ++o.previews;
            if (picture.isPlaceholder && picture.bytes == placeholderPicture().bytes) ++o.placeholders;
        };
        o.window.onRepaint = [&o, preview] { preview(buildPreviewPicture(*o.session)); };
        o.session->LoadWorkspace();
        for (const std::string& name : o.session->panel().ancillaries.entries()) o.pick(name);
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(o.native("data/ui/ancillaries"), ec))
            preview(buildPreviewPicture(o.game, entry.path().filename().string()));
        break;
    }
    }
}

// Sets the situation up, runs its action and checks everything it states.
inline void expectSituation(const Situation& s)
{
    Outcome o;
    if (const std::optional<std::string> skip = s.setup(o)) GTEST_SKIP() << *skip;
    const Snapshot before = o.snapshot();

    run(o, s);

    EXPECT_EQ(orvale::test::withoutWriteReasons(o.window.messages), s.messages(o));
    Snapshot after = o.snapshot();
    for (const std::string& file : s.written) {
        EXPECT_TRUE(after.count(file) == 1 && (before.count(file) == 0 || before.at(file) != after.at(file)))
            << file << " is written";
        after.erase(file);
    }
    Snapshot unchanged = before;
    for (const std::string& file : s.written) unchanged.erase(file);
    EXPECT_EQ(after, unchanged) << "no other file written, changed or left behind";
    if (s.check) s.check(o);
}

}  // namespace orvale::test
