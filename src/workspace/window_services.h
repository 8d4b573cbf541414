// What the editing logic asks of the window: message boxes, a question, a
// repaint of the preview, and the two choosers. The Qt window implements it;
// tests use a recording fake.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvale {

struct OpenFileRequest {
    std::string title;             // "Locate Picture"
    std::string filterName;        // "TGA Files (*.tga)"
    std::string pattern;           // "*.tga"
    std::string startFolder;       // folder shown first
    std::string defaultExtension;  // "tga", added to a name typed without one
};

class WindowServices {
public:
    virtual ~WindowServices() = default;

    // A modal message box with one OK button and the application's title.
    virtual void showMessage(std::string_view text) = 0;
    // A modal yes/no question; true for Yes.
    virtual bool askYesNo(std::string_view question) = 0;
    // Marks the preview as needing drawing and draws it before returning.
    virtual void repaintPreview() = 0;
    // The folder browser; the chosen folder's file-system path, or nothing on cancel.
    virtual std::optional<std::string> chooseFolder(std::string_view title) = 0;
    // The file-open dialog; the chosen file's full path, or nothing on cancel.
    virtual std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) = 0;
};

}  // namespace orvale
