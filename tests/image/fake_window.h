// A WindowServices that records what the logic asks of the window and
// answers the file-open dialog from a script.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workspace/window_services.h"

namespace orvale::test {

class FakeWindow : public WindowServices {
public:
    std::optional<std::string> chosenFile;   // what the dialog answers; nothing is Cancel
    std::vector<OpenFileRequest> requests;   // every dialog shown
    std::vector<std::string> messages;
    int repaints = 0;
    std::function<void()> onRepaint;         // runs at each repaint, to look at the state then

    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    bool askYesNo(std::string_view question) override
    {
        messages.emplace_back(question);
        return false;
    }
    void repaintPreview() override
    {
        ++repaints;
        if (onRepaint) onRepaint();
    }
    std::optional<std::string> chooseFolder(std::string_view) override { return std::nullopt; }
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override
    {
        requests.push_back(request);
        return chosenFile;
    }
};

}  // namespace orvale::test
