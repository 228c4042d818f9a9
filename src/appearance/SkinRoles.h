#pragma once
// Which colour role paints which part of the skinned windows. The windows
// colour themselves from these, and the readability check measures the same
// pairs, so a scheme is judged by what is really drawn.

#include "appearance/ColourScheme.h"

namespace orve::skin {

struct Gradient {
  ColourRole start;  // top
  ColourRole end;    // bottom
};

inline constexpr ColourRole kTitleCaption = ColourRole::LabelText;
inline constexpr Gradient kActiveTitle{ColourRole::TitleStart, ColourRole::Highlight};
inline constexpr Gradient kInactiveTitle{ColourRole::TitleStart, ColourRole::ButtonText};
inline constexpr Gradient kBody{ColourRole::ButtonText, ColourRole::TitleStart};
inline constexpr Gradient kBandField{ColourRole::Panel, ColourRole::ButtonText};

inline constexpr ColourRole kButtonCaption = ColourRole::ButtonText;  // also the unlit transport symbols
inline constexpr ColourRole kButtonFace = ColourRole::ButtonFace;
inline constexpr ColourRole kButtonGlow = ColourRole::ButtonGlow;
inline constexpr ColourRole kLitSymbol = ColourRole::Highlight;

inline constexpr ColourRole kPanel = ColourRole::Panel;
inline constexpr ColourRole kWindow = ColourRole::Window;
inline constexpr ColourRole kLabelOn = ColourRole::Highlight;  // also list and field text
inline constexpr ColourRole kLabelOff = ColourRole::Panel;
inline constexpr ColourRole kPlainLabel = ColourRole::LabelText;
inline constexpr ColourRole kHeldLabel = ColourRole::LabelText;  // a held volume label, the blinking time's other phase
inline constexpr ColourRole kThumb = ColourRole::Thumb;

struct SliderTrack {
  ColourRole rest;
  ColourRole held;  // also an effect switch that is on
};
inline constexpr SliderTrack kTrack{ColourRole::LabelText, ColourRole::Highlight};
inline constexpr ColourRole kSeekField = ColourRole::Window;

// The main window's display: its ground, lines and waves (also the idle
// texts), and the low and high ends of the spectrum bars.
struct DisplayRoles {
  ColourRole background;
  ColourRole line;
  ColourRole low;
  ColourRole high;
};
inline constexpr DisplayRoles kDisplay{ColourRole::Panel, ColourRole::Visualisation, ColourRole::ButtonFace,
                                       ColourRole::SpectrumTop};

struct MenuRoles {
  ColourRole back;
  ColourRole text;
  ColourRole hover;      // the item under the pointer
  ColourRole hoverText;
};
inline constexpr MenuRoles kMenu{ColourRole::Panel, ColourRole::Highlight, ColourRole::ButtonFace,
                                 ColourRole::ButtonText};

inline constexpr ColourRole kRowText = ColourRole::ListText;
inline constexpr ColourRole kCurrentRowText = ColourRole::Highlight;
// The selection bar is pale and the list dark, so no one text colour reads on
// both: the selected row's text takes the list's ground, and the loaded
// entry's the title strips' dark start, so the two are still told apart.
inline constexpr ColourRole kSelectedRowText = ColourRole::Panel;
inline constexpr ColourRole kSelectedCurrentRowText = ColourRole::TitleStart;
inline constexpr ColourRole kSelectionStart = ColourRole::ButtonText;
inline constexpr ColourRole kSelectionEnd = ColourRole::ButtonFace;

}  // namespace orve::skin
