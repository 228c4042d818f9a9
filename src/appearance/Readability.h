#pragma once
// How readable the skin is in a scheme: every text and must-see control the
// windows draw, with the colour roles of its ink and of what lies behind it,
// measured as WCAG 2.1 contrast ratios at the worst point of the backdrop.

#include <QColor>
#include <vector>

#include "appearance/ColourScheme.h"

namespace orve {

enum class Backdrop {
  Solid,          // `back`
  Gradient,       // `back` at the top to `backEnd` at the bottom
  GlassFace,      // a glass button's face `back` with glow `backEnd`, at rest
  GlassHovered,   // the same under the pointer
  GlassPressed,   // the same held down
  SelectionBar,   // the playlist's selection bar from `back` to `backEnd`
  MenuHover,      // the menu item under the pointer, on `back`
};

struct ReadablePair {
  const char* what;
  ColourRole ink;
  Backdrop backdrop;
  ColourRole back;
  ColourRole backEnd;  // unused for a solid backdrop
  double minimum;      // 4.5 for text, 3 for controls, lower where the rules tie roles together
};

// The pairs of the skin.
const std::vector<ReadablePair>& SkinPairs();

// WCAG 2.1 relative luminance and contrast ratio (1..21).
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// The ratio of `pair` in `scheme` at the worst point of its backdrop.
double WorstContrast(const ReadablePair& pair, const ColourScheme& scheme);

}  // namespace orve
