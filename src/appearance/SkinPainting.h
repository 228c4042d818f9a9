#pragma once
// The parts every skinned window shares, coloured from a scheme by the
// assignments of SkinRoles.h.

class QMenu;

namespace orve {

struct ColourScheme;
class GlassButton;
class GradientBackground;
class TitleStrip;

void PaintTitleStrip(TitleStrip* strip, const ColourScheme& scheme);
void PaintBody(GradientBackground* body, const ColourScheme& scheme);
void PaintSkinButton(GlassButton* button, const ColourScheme& scheme);
void StyleSkinMenu(QMenu* menu, const ColourScheme& scheme);

}  // namespace orve
