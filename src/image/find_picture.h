// The preview and the "Find" button as operations of the editor session.
#pragma once

#include "image/preview_picture.h"
#include "workspace/editor_session.h"

namespace orvale {

// "Find" beside the "Image:" box: shows the picture dialog ("Locate Picture",
// starting in the game's picture folder). On a choice, the file's name with
// its extension and without its folder, cut to 63 characters, becomes the
// "Image:" box and the working copy's image, and the preview is repainted;
// true. Cancel changes nothing; false.
bool FindPicture(EditorSession& session);

// The picture of the ancillary on display, from the game folder and the
// working copy's image as they are now.
[[nodiscard]] inline PreviewPicture buildPreviewPicture(const EditorSession& session)
{
    return buildPreviewPicture(session.gameFolder().text(), session.workspace().workingCopy.image.view());
}

}  // namespace orvale
