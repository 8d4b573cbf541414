// The message boxes, the question and the two choosers of the editor, as
// Qt's modal dialogs. The preview repaint is the window's own business and
// is not handled here.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "workspace/window_services.h"

class QWidget;

namespace orvale::ui {

// The title of the main window and of every message box.
inline const QString kApplicationTitle = QStringLiteral("Orvale");

class QtWindowServices final : public WindowServices {
public:
    // Boxes are owned by the active modal window, else by `owner`, and
    // centred on it; `gameFolder` gives the folder whose paths a message
    // may name, so that they are shown as the system spells them.
    QtWindowServices(QWidget* owner, std::function<std::string()> gameFolder)
        : owner_(owner), gameFolder_(std::move(gameFolder))
    {
    }

    void showMessage(std::string_view text) override;
    bool askYesNo(std::string_view question) override;
    void repaintPreview() override {}
    std::optional<std::string> chooseFolder(std::string_view title) override;
    std::optional<std::string> chooseOpenFile(const OpenFileRequest& request) override;

private:
    [[nodiscard]] QWidget* boxOwner() const;

    QWidget* owner_;
    std::function<std::string()> gameFolder_;
};

}  // namespace orvale::ui
