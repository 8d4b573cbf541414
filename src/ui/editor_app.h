// The application: Qt's application object, then the main window, shown
// modally until it closes; the program ends with it.
#pragma once

#include <QApplication>

#include <optional>
#include <string>

namespace orvale::ui {

// Names the application (its name, version, maker, icon). The window
// system's titles are the windows' own: no display name is set, since the
// window system would append it to every title ("Edit Trigger — Orvale").
void nameApplication();

class EditorApp {
public:
    EditorApp(int& argc, char** argv);

    // Creates the main window without a parent, initialises it in the
    // working directory (on `gameFolder` when one is given, for this run),
    // runs it modally and destroys it when it closes.
    int run(std::optional<std::string> gameFolder = std::nullopt);

private:
    QApplication app_;
};

}  // namespace orvale::ui
