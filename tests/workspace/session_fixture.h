// A game folder of the test's own with an editor session on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/fake_window.h"
#include "support/temp_folder.h"
#include "workspace/editor_session.h"

namespace orvale::test {

inline constexpr std::string_view kDefinitions = "data/export_descr_ancillaries.txt";

// The texts of a list, in order.
inline std::vector<std::string> texts(const TextList& list) { return list.entries(); }

class SessionTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakeWindow window;
    std::unique_ptr<EditorSession> session;

    // The temporary folder without its final separator, as a working directory.
    [[nodiscard]] std::string workingDirectory() const
    {
        std::string dir = folder.path();
        dir.pop_back();
        return dir;
    }

    // A session whose game folder is the temporary folder; nothing is loaded.
    EditorSession& open()
    {
        session = std::make_unique<EditorSession>(window, workingDirectory());
        session->gameFolder().setText(folder.path());
        session->panel().gamePath = folder.path();
        return *session;
    }

    // Writes the definitions file and loads it; what the load showed is kept
    // in `loadMessages` and forgotten by the window.
    EditorSession& load(std::string_view definitions)
    {
        folder.write(kDefinitions, definitions);
        open();
        EXPECT_TRUE(session->LoadWorkspace());
        loadMessages = window.messages;
        window.forget();
        return *session;
    }

    EditingPanel& panel() { return session->panel(); }
    const Workspace& ws() const { return session->workspace(); }

    // The user picks `name` in the "Ancillary:" list.
    void pick(std::string_view name)
    {
        const int at = panel().ancillaries.find(name);
        ASSERT_GE(at, 0) << name;
        panel().ancillaries.select(at);
        session->SelectAncillary();
    }
    // The user picks `name` in a list; nothing runs.
    static void choose(TextList& list, std::string_view name)
    {
        const int at = list.find(name);
        ASSERT_GE(at, 0) << name;
        list.select(at);
    }
    // The user selects Current effect `name`, which runs SelectEffect.
    void pickEffect(std::string_view name)
    {
        choose(panel().effects.current, name);
        session->SelectEffect();
    }

    [[nodiscard]] std::string shownName() const
    {
        const int shown = session->workspace().shownIndex;
        return shown < 0 ? std::string() : session->panel().ancillaries.text(shown);
    }
    [[nodiscard]] std::vector<std::string> editedNames() const { return session->panel().edited.entries(); }
    [[nodiscard]] const AncillaryRecord& record(std::string_view name) const
    {
        const int at = session->findRecord(name);
        EXPECT_GE(at, 0) << name;
        return session->workspace().records[at < 0 ? 0 : at];
    }
    [[nodiscard]] const AncillaryRecord* editedCopy(std::string_view name) const
    {
        const int at = session->workspace().editedRecords.findByName(name);
        return at < 0 ? nullptr : &session->workspace().editedRecords[at];
    }

    std::vector<std::string> loadMessages;
};

}  // namespace orvale::test
