// The application: Qt's application object, then the main window, shown
// modally until it closes; the program ends with it.
#pragma once

#include <QApplication>

namespace orvale::ui {

class EditorApp {
public:
    EditorApp(int& argc, char** argv);

    // Creates the main window without a parent, initialises it in the
    // working directory, runs it modally and destroys it when it closes.
    int run();

private:
    QApplication app_;
};

}  // namespace orvale::ui
