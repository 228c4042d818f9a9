/*
 * Measures how readable a scheme is, using the standard relative-luminance contrast ratio.
 * SkinPairs names each ink/background pairing of the skin with its backdrop kind and a minimum
 * ratio. WorstContrast looks up the roles in the scheme and returns the lowest ratio found over
 * that backdrop. A solid backdrop gives a single ratio, a gradient gives 33 samples along its
 * stops, and glass gives the caption pixels of a rendered button.
 */
#include "appearance/Readability.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "appearance/SkinRoles.h"
#include "widgets/MarkupListBox.h"
#include "widgets/MenuStyle.h"
#include "widgets/Painting.h"

namespace orve {
namespace {

using R = ColourRole;
using B = Backdrop;

// Minimum ratios carried by the pairs: 4.5 for text, 3.0 for thumbs, tracks and the lit transport
// symbol.
constexpr double kText = 4.5;
constexpr double kControl = 3.0;
// Not measured: a toggle's label while off takes the panel's own colour and
// sinks into it; that is how "off" looks.

constexpr int kSamples = 33;

// Linear interpolation between the two stops around t; with stops {0,A},{1,B}, t = 0.25 gives
// Mix(A, B, 0.25). Two stops at one position give the earlier colour, and t past the last stop
// gives the last colour. Needs at least one stop.
QColor Sample(const QGradientStops& stops, double t) {
  for (int i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].first) {
      const double span = stops[i].first - stops[i - 1].first;
      return paint::Mix(stops[i - 1].second, stops[i].second, span > 0 ? (t - stops[i - 1].first) / span : 0);
    }
  }
  return stops.last().second;
}

double WorstAgainst(const QColor& ink, const QGradientStops& stops) {
  // 21 is the highest ratio possible (pure white on pure black), so any sample can only lower it.
  double worst = 21;
  // t runs i/32 for i = 0..32, covering both ends of the gradient.
  for (int i = 0; i < kSamples; ++i) worst = std::min(worst, ContrastRatio(ink, Sample(stops, i / double(kSamples - 1))));
  return worst;
}

// A caption button of the main window (45 x 15) drawn as the button draws
// itself; the caption's glyphs cover its middle rows and columns.
double WorstOnGlass(const QColor& ink, const QColor& face, const QColor& glow, Backdrop state) {
  QImage image(45, 15, QImage::Format_RGB32);
  image.fill(Qt::black);
  paint::GlassLook look;
  look.face = face;
  look.innerBorder = face;
  look.glow = glow;
  // The three glass backdrops differ only in these flags, so each state is rendered and measured
  // on its own.
  look.hovered = state == B::GlassHovered;
  look.pressed = state == B::GlassPressed;
  {
    QPainter painter(&image);
    paint::PaintGlassFace(painter, QRectF(image.rect()), look);
  }
  double worst = 21;
  // 8 rows by 23 columns, 184 pixels in all.
  for (int y = 4; y <= 11; ++y)
    for (int x = 11; x <= 33; ++x) worst = std::min(worst, ContrastRatio(ink, image.pixelColor(x, y)));
  return worst;
}

// Turns an sRGB channel into linear light: values up to 0.04045 are divided by 12.92, others
// raised to 2.4. For example, 0.5 gives about 0.214.
double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

}  // namespace

const std::vector<ReadablePair>& SkinPairs() {
  using namespace skin;
  // Built once on first call and returned by reference. Each entry holds a label, the ink role,
  // the backdrop kind, the back and back-end roles, and the minimum ratio. Solid entries repeat
  // the same role for both back roles.
  static const std::vector<ReadablePair> pairs = {
      {"title caption, active window", kTitleCaption, B::Gradient, kActiveTitle.start, kActiveTitle.end,
       kText},
      {"title caption, inactive window", kTitleCaption, B::Gradient, kInactiveTitle.start, kInactiveTitle.end, kText},
      {"button caption", kButtonCaption, B::GlassFace, kButtonFace, kButtonGlow, kText},
      {"button caption, hovered", kButtonCaption, B::GlassHovered, kButtonFace, kButtonGlow, kText},
      {"button caption, pressed", kButtonCaption, B::GlassPressed, kButtonFace, kButtonGlow, kText},
      {"lit transport symbol", kLitSymbol, B::GlassFace, kButtonFace, kButtonGlow, kControl},
      {"lit transport symbol, hovered", kLitSymbol, B::GlassHovered, kButtonFace, kButtonGlow, kControl},
      {"label that is on, list and field text", kLabelOn, B::Solid, kPanel, kPanel, kText},
      {"plain label on the panel", kPlainLabel, B::Solid, kPanel, kPanel, kText},
      {"held volume label, blinking time", kHeldLabel, B::Solid, kPanel, kPanel, kText},
      {"idle display text", kDisplay.line, B::Solid, kDisplay.background, kDisplay.background, kText},
      {"menu item", kMenu.text, B::Solid, kMenu.back, kMenu.back, kText},
      {"highlighted menu item", kMenu.hoverText, B::MenuHover, kMenu.hover, kMenu.hover, kText},
      {"playlist row", kRowText, B::Solid, kPanel, kPanel, kText},
      {"now-playing text", kLabelOn, B::Solid, kWindow, kWindow, kText},
      {"about window text", kPlainLabel, B::Solid, kButtonCaption, kButtonCaption, kText},
      {"selected row", kSelectedRowText, B::SelectionBar, kSelectionStart, kSelectionEnd, kText},
      {"selected current row", kSelectedCurrentRowText, B::SelectionBar, kSelectionStart, kSelectionEnd, kText},
      {"band slider thumb", kThumb, B::Gradient, kBandField.start, kBandField.end, kControl},
      {"switch and slider thumb on the panel", kThumb, B::Solid, kPanel, kPanel, kControl},
      {"seek bar thumb", kThumb, B::Solid, kSeekField, kSeekField, kControl},
      {"seek bar track", kTrack.rest, B::Solid, kSeekField, kSeekField, kControl},
      {"seek bar track, held", kTrack.held, B::Solid, kSeekField, kSeekField, kControl},
  };
  return pairs;
}

double RelativeLuminance(const QColor& colour) {
  const QColor c = colour.toRgb();
  // White gives 1 and black gives 0; green weighs most.
  return 0.2126 * Channel(c.redF()) + 0.7152 * Channel(c.greenF()) + 0.0722 * Channel(c.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The lighter value goes on top, so argument order does not matter and the result lies between 1
  // and 21. White on black gives 1.05 / 0.05 = 21, and a luminance of 0.214 against black gives
  // 0.264 / 0.05 ≈ 5.3.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double WorstContrast(const ReadablePair& pair, const ColourScheme& scheme) {
  const QColor ink = scheme.Colour(pair.ink);
  const QColor back = scheme.Colour(pair.back);
  const QColor end = scheme.Colour(pair.backEnd);
  switch (pair.backdrop) {
    case B::Solid:
      return ContrastRatio(ink, back);
    case B::Gradient:
      return WorstAgainst(ink, {{0, back}, {1, end}});
    case B::SelectionBar:
      return WorstAgainst(ink, MarkupListBox::SelectionStops(back, end));
    case B::MenuHover:
      return WorstAgainst(ink, MenuHoverStops(back));
    case B::GlassFace:
    case B::GlassHovered:
    case B::GlassPressed:
      // For glass, back is the button face and backEnd is the glow.
      return WorstOnGlass(ink, back, end, pair.backdrop);
  }
  // Reached only for a backdrop outside the listed kinds, which gets the lowest possible ratio.
  return 1;
}

}  // namespace orve
