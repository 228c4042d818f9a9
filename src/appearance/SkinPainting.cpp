/*
 * Looks up the scheme's colour for each role that SkinRoles.h gives a shared skinned part and
 * passes it to that part's painter or style call. Nothing is kept here, so a part repainted after
 * the scheme changes simply takes the new colours.
 */
#include "appearance/SkinPainting.h"

#include "appearance/SkinRoles.h"
#include "widgets/MenuStyle.h"
#include "widgets/SkinColours.h"
#include "widgets/TitleStrip.h"

namespace orve {

void PaintTitleStrip(TitleStrip* strip, const ColourScheme& scheme) {
  // The inactive strip starts from the same role as the active one, so only its bottom colour is
  // passed; the third argument is the inactive end.
  strip->SetColours(scheme.Colour(skin::kActiveTitle.start), scheme.Colour(skin::kActiveTitle.end),
                    scheme.Colour(skin::kInactiveTitle.end), scheme.Colour(skin::kTitleCaption));
}

void PaintBody(GradientBackground* body, const ColourScheme& scheme) {
  PaintGradient(body, scheme.Colour(skin::kBody.start), scheme.Colour(skin::kBody.end));
}

void PaintSkinButton(GlassButton* button, const ColourScheme& scheme) {
  PaintGlassButton(button, scheme.Colour(skin::kButtonCaption), scheme.Colour(skin::kButtonFace),
                   scheme.Colour(skin::kButtonGlow));
}

void StyleSkinMenu(QMenu* menu, const ColourScheme& scheme) {
  StyleMenu(menu, scheme.Colour(skin::kMenu.back), scheme.Colour(skin::kMenu.text),
            scheme.Colour(skin::kMenu.hover), scheme.Colour(skin::kMenu.hoverText));
}

}  // namespace orve
