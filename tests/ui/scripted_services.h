// A stand-in for the window's message boxes and choosers: it records what
// the editor showed and asked, and answers from a script, so that no test
// ever waits on a modal box.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/window_services.h"

namespace orvale::test {

class ScriptedServices final : public WindowServices {
public:
    void showMessage(std::string_view text) override { messages.emplace_back(text); }
    bool askYesNo(std::string_view question) override
    {
        questions.emplace_back(question);
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void repaintPreview() override { ++repaints; }
    std::optional<std::string> chooseFolder(std::string_view title) override
    {
        folderTitles.emplace_back(title);
        return folderChoice;
    }
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override
    {
        fileRequests.push_back(request);
        return fileChoice;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;  // Yes or No, in turn; No once they run out
    int repaints = 0;
    std::vector<std::string> folderTitles;
    std::optional<std::string> folderChoice;
    std::vector<OpenFileRequest> fileRequests;
    std::optional<std::string> fileChoice;
};

}  // namespace orvale::test
