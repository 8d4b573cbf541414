// A WindowServices for tests: records everything the logic asks of the
// window, and answers questions and choosers from a script.
//
//   FakeWindow window;
//   window.answers = {false};             // the next question is answered No
//   window.folders = {"/games/rtw"};      // the next folder browser gives this
//   ... run the logic ...
//   EXPECT_EQ(window.messages, (std::vector<std::string>{"Not Found"}));
//
// Scripted answers are used up in order; once a script is empty, the default
// answer holds (No, Cancel, or `chosenFile` for the file dialog).
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workspace/window_services.h"

namespace orvale::test {

class FakeWindow : public WindowServices {
public:
    // What was asked, in order.
    std::vector<std::string> messages;            // every message box's text
    std::vector<std::string> questions;           // every yes/no question
    std::vector<std::string> folderTitles;        // every folder browser's title
    std::vector<OpenFileRequest> requests;        // every file dialog
    int repaints = 0;

    // Runs at each repaint, to look at the state at that moment.
    std::function<void()> onRepaint;

    // Answers.
    std::deque<bool> answers;                       // yes/no, in order
    bool defaultAnswer = false;                     // when `answers` is used up
    std::deque<std::optional<std::string>> folders; // folder browser; nothing is Cancel
    std::deque<std::optional<std::string>> files;   // file dialog, in order
    std::optional<std::string> chosenFile;          // file dialog, when `files` is used up

    void showMessage(std::string_view text) override { messages.emplace_back(text); }

    bool askYesNo(std::string_view question) override
    {
        questions.emplace_back(question);
        if (answers.empty()) return defaultAnswer;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    void repaintPreview() override
    {
        ++repaints;
        if (onRepaint) onRepaint();
    }

    std::optional<std::string> chooseFolder(std::string_view title) override
    {
        folderTitles.emplace_back(title);
        if (folders.empty()) return std::nullopt;
        std::optional<std::string> folder = std::move(folders.front());
        folders.pop_front();
        return folder;
    }

    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override
    {
        requests.push_back(request);
        if (files.empty()) return chosenFile;
        std::optional<std::string> file = std::move(files.front());
        files.pop_front();
        return file;
    }

    // Forgets what was asked (the scripts stay).
    void forget()
    {
        messages.clear();
        questions.clear();
        folderTitles.clear();
        requests.clear();
        repaints = 0;
    }
};

// `messages` with the second line of every failed write's message taken off:
// such a message is its fixed first line ("Failed to open file " and the
// path, ...), then the system's reason on one line of its own. A message
// whose second part is empty or more than one line stays whole, as do all
// other messages, so that a comparison shows it.
inline std::vector<std::string> withoutWriteReasons(const std::vector<std::string>& messages)
{
    static constexpr std::string_view kWriteFailures[] = {
        "Failed to open export_descr_ancillaries.txt for saving!", "Failed to save, could not open file ",
        "Failed to open file "};
    std::vector<std::string> out;
    for (const std::string& m : messages) {
        bool isWriteFailure = false;
        for (std::string_view start : kWriteFailures) isWriteFailure = isWriteFailure || m.starts_with(start);
        const std::size_t end = m.find('\n');
        if (!isWriteFailure || end == std::string::npos) {
            out.push_back(m);
            continue;
        }
        const std::string_view reason = std::string_view(m).substr(end + 1);
        out.push_back(reason.empty() || reason.find('\n') != std::string_view::npos ? m : m.substr(0, end));
    }
    return out;
}

}  // namespace orvale::test
