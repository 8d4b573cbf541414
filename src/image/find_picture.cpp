/*
 * Hands the picture chosen in the dialog to the session, which stays untouched on a cancel.
 */
#include "image/find_picture.h"

#include "image/picture_finder.h"

namespace orvale {

bool FindPicture(EditorSession& session)
{
    const std::optional<ShortText> name = choosePicture(session.gameFolder().text(), session.window());
    if (!name) return false;
    session.SetPicture(name->view());
    return true;
}

}  // namespace orvale
