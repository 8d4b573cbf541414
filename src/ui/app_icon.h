// The application icon, compiled into the program.
#pragma once

#include <QIcon>

namespace orvale::ui {

[[nodiscard]] QIcon applicationIcon();

}  // namespace orvale::ui
