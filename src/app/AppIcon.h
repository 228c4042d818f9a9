#pragma once

#include <QIcon>

namespace orve {

// The program's icon: the icon theme's "orve" where the program is
// installed, else drawn at the sizes desktops ask for. Made once, as the
// application's window icon; the tray shows that same icon.
QIcon AppIcon();

}  // namespace orve
