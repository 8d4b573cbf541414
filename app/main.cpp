// orvale: the editor for the ancillaries of an RTW game folder.
#include "ui/editor_app.h"

int main(int argc, char** argv)
{
    orvale::ui::EditorApp app(argc, argv);
    return app.run();
}
