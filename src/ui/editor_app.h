// The application: Qt's application object, then the main window, shown
// modally until it closes; the program ends with it. The definitions file
// of the game folder is read meanwhile on a thread of its own.
#pragma once

#include <QApplication>

#include "workspace/read_ahead.h"

namespace orvale::ui {

class EditorApp {
public:
    EditorApp(int& argc, char** argv);

    // Creates the main window without a parent, initialises it in the
    // working directory, runs it modally and destroys it when it closes.
    int run();

private:
    // Started first, so that the definitions file is read while Qt and the
    // window are being made.
    StartUpRead early_;
    QApplication app_;
};

}  // namespace orvale::ui
