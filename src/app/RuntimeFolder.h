#pragma once
// Where this user's short-lived files go: the lock and socket of the one
// running player, the cover picture shown to the desktop's controls.

#include <QString>

namespace orve {

// The user's runtime folder; without one, a folder of the user's own in
// /tmp that nobody else may enter. Empty when neither can be had.
QString RuntimeFolder();

}  // namespace orve
