#pragma once
// A small picture of a scheme's main colours, for the colour-scheme list.

#include <QIcon>

namespace orve {

struct ColourScheme;

// Side by side: the window, the title strip, the highlight, the button face
// and the labels' colour, each a square of `side` pixels in a dark frame.
QIcon SchemeSwatch(const ColourScheme& scheme, int side = 12);

}  // namespace orve
