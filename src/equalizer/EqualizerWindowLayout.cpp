// The equalizer window's controls, their places and their colours.
#include <QLabel>
#include <QMenu>

#include "appearance/SkinPainting.h"
#include "appearance/SkinRoles.h"
#include "equalizer/EqualizerWindow.h"
#include "session/AppState.h"
#include "widgets/ClickLabel.h"
#include "widgets/GlassButton.h"
#include "widgets/GradientBackground.h"
#include "widgets/SkinColours.h"
#include "widgets/SkinnedWindow.h"
#include "widgets/TitleStrip.h"
#include "widgets/TrackBar.h"

namespace orve {
namespace {

// The panel's small bold face.
QFont SmallFont(const QFont& base) {
  // A pixel size, not a point size, keeps the labels at the height the fixed layout expects.
  QFont f = base;
  f.setPixelSize(9);
  f.setBold(true);
  return f;
}

// Band k sits at x = 28 + 15(k-1), so band 1 is at 28 and band 3 at 58; each band is 11 wide,
// leaving 4 pixels between bands.
constexpr int kBandLeft = 28;   // first band slider, in the panel
constexpr int kBandPitch = 15;  // from one band slider to the next
// A letter at x = 4 + 20i is 20 wide and its switch at x = 8 + 20i is 12 wide, so both are centred
// on x = 14 + 20i.
constexpr int kSwitchPitch = 20;

}  // namespace

// BuildPanel must run first, because PanelLabel and Slider parent their widgets to panel_.
void EqualizerWindow::BuildControls() {
  bodyBackground_ = new GradientBackground(this);
  bodyBackground_->setGeometry(0, 16, kWidth, kHeight - 16);
  titleStrip_ = new TitleStrip(QStringLiteral("Эквалайзер"), this);
  titleStrip_->setGeometry(0, 0, kWidth, 16);
  titleStrip_->SetCaptionGeometry(QRect(0, 0, kWidth, 15));
  // The drag area ends at x 284, just short of the close button placed at x 285.
  titleStrip_->SetDragArea(QRect(QPoint(1, 1), QPoint(284, 15)));
  titleCaption_ = titleStrip_->Caption();
  closeButton_ = CreateSkinButton(QStringLiteral("X"), QRect(285, 0, 16, 16), this);
  BuildPanel();
  BuildBands();
  BuildEffectRow();
}

// The geometry is in panel coordinates, and the font is copied from the window's font when the
// label is made.
ClickLabel* EqualizerWindow::PanelLabel(const QRect& geometry, const QString& text, Qt::Alignment align) {
  auto* l = new ClickLabel(text, panel_);
  l->setGeometry(geometry);
  l->setFont(SmallFont(font()));
  l->setAlignment(align);
  return l;
}

// The range is 0 to max inclusive, so a max of 1 gives a two-position switch.
TrackBar* EqualizerWindow::Slider(Qt::Orientation orientation, const QRect& geometry, int max, const QString& hint) {
  auto* t = new TrackBar(orientation, panel_);
  t->setGeometry(geometry);
  t->setRange(0, max);
  t->setToolTip(hint);
  return t;
}

void EqualizerWindow::BuildPanel() {
  panel_ = new QWidget(this);
  panel_->setGeometry(8, 22, 288, 120);
  panel_->setContextMenuPolicy(Qt::CustomContextMenu);
  bandField_ = new GradientBackground(panel_);
  bandField_->setGeometry(24, 2, 244, 77);
  const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
  // The labels at y 2, 34 and 66 are 32 pixels apart and mark the top, middle and bottom of the
  // band field.
  maxGainLabel_ = PanelLabel({2, 2, 24, 12}, QStringLiteral("+15"), left);
  zeroGainLabel_ = PanelLabel({2, 34, 24, 12}, QStringLiteral("0"), left);
  minGainLabel_ = PanelLabel({2, 66, 24, 12}, QStringLiteral("-15"), left);
}

void EqualizerWindow::BuildBands() {
  for (int k = 1; k <= kEqBands; ++k) {
    // Each band slider runs from y 4 to 77, inside the band field from y 2 to 79.
    const QRect place(kBandLeft + kBandPitch * (k - 1), 4, 11, 73);
    TrackBar* band = Slider(Qt::Vertical, place, kBandMax, QString::fromLatin1(EqBandTable[k - 1].hint));
    band->setValue(kEqZeroPosition);
    // The index is k-1, so bands_ matches EqBandTable entry for entry.
    bands_[static_cast<size_t>(k - 1)] = band;
  }
}

void EqualizerWindow::BuildEffectRow() {
  for (int i = 0; i < kEffectCount; ++i) {
    const auto& row = equalizer::kEffectSwitches[static_cast<size_t>(i)];
    effectLetters_[static_cast<size_t>(i)] =
        PanelLabel({4 + kSwitchPitch * i, 80, 20, 12}, QString::fromUtf8(row.letter), Qt::AlignCenter);
    // With range 1, SwitchChange reads value() == 1 as on.
    TrackBar* s = Slider(Qt::Vertical, {8 + kSwitchPitch * i, 93, 12, 25}, 1, QString::fromLatin1(row.hint));
    s->SetSwitchMode(true);
    effectSwitches_[static_cast<size_t>(i)] = s;
  }
  // The two captions sit side by side, and the second ends at x 288, the panel's right edge.
  volumeCaption_ = PanelLabel({142, 80, 73, 12}, QStringLiteral("Громкость"), Qt::AlignCenter);
  sampleRateCaption_ = PanelLabel({215, 80, 73, 12}, QStringLiteral("SR"), Qt::AlignCenter);
  volumeSlider_ = Slider(Qt::Horizontal, {142, 96, 73, 15}, kVolumeMax, QStringLiteral("Громкость"));
  volumeSlider_->setValue(kVolumeMax);
  sampleRateSlider_ = Slider(Qt::Horizontal, {215, 96, 73, 15}, kSampleRateMax, QStringLiteral("Sample Rate"));
  // The tick, single and page steps are all 1000, so the keys move exactly one tick.
  sampleRateSlider_->SetTickStep(1000);
  sampleRateSlider_->SetShowTicks(true);
  sampleRateSlider_->setSingleStep(1000);
  sampleRateSlider_->setPageStep(1000);
}

void EqualizerWindow::BuildMenu() {
  presetMenu_ = new QMenu(this);
  // Passing this as the context removes each connection when the window is destroyed.
  rockPresetAction_ = presetMenu_->addAction(QStringLiteral("Rock"), this, [this] { ApplyPreset(equalizer::kRock); });
  popPresetAction_ = presetMenu_->addAction(QStringLiteral("Pop"), this, [this] { ApplyPreset(equalizer::kPop); });
  technoPresetAction_ =
      presetMenu_->addAction(QStringLiteral("Techno"), this, [this] { ApplyPreset(equalizer::kTechno); });
  dancePresetAction_ =
      presetMenu_->addAction(QStringLiteral("Dance"), this, [this] { ApplyPreset(equalizer::kDance); });
}

void EqualizerWindow::PaintThumbs() {
  const QColor thumb = state_.Scheme.Colour(skin::kThumb);
  // The outline takes the thumb's own colour, so no separate border shows.
  const auto paint = [&](TrackBar* t, int length, int thickness) {
    t->SetThumbSize(length, thickness);
    t->SetThumbColour(thumb);
    t->SetThumbOutlineColour(thumb);
  };
  // The horizontal sliders get 10 and 28, while the vertical bands and switches get 8 and 30.
  paint(volumeSlider_, 10, 28);
  paint(sampleRateSlider_, 10, 28);
  for (TrackBar* t : bands_) paint(t, 8, 30);
  for (TrackBar* t : effectSwitches_) paint(t, 8, 30);
}

void EqualizerWindow::ApplyScheme() {
  const ColourScheme& s = state_.Scheme;
  SetBackground(panel_, s.Colour(skin::kPanel));
  PaintGradient(bandField_, s.Colour(skin::kBandField.start), s.Colour(skin::kBandField.end));
  PaintTitleStrip(titleStrip_, s);
  PaintBody(bodyBackground_, s);
  SetBackground(this, s.Colour(skin::kWindow));
  // The casts give the braced list a single element type.
  for (QLabel* l : {static_cast<QLabel*>(maxGainLabel_), static_cast<QLabel*>(zeroGainLabel_),
                    static_cast<QLabel*>(minGainLabel_), volumeCaption_, sampleRateCaption_}) {
    SetTextColour(l, s.Colour(skin::kPlainLabel));
  }
  // A slider held by the mouse keeps its pressed colour through a reload.
  for (TrackBar* t : bands_) SetPressedColour(t, t->isSliderDown());
  SetPressedColour(volumeSlider_, volumeSlider_->isSliderDown());
  SetPressedColour(sampleRateSlider_, sampleRateSlider_->isSliderDown());
  PaintSkinButton(closeButton_, s);
  // This runs after the scheme is set, so the thumbs take the current thumb colour.
  PaintThumbs();
  StyleSkinMenu(presetMenu_, s);
}

void EqualizerWindow::SetPressedColour(TrackBar* slider, bool pressed) {
  // This uses the same held and rest colours that SwitchChange gives the effect switches.
  slider->SetTrackColour(state_.Scheme.Colour(pressed ? skin::kTrack.held : skin::kTrack.rest));
}

void EqualizerWindow::SetLetterColour(Effect e, bool on) {
  // An off effect's letter takes kLabelOff, and an on one takes the plain label colour.
  SetTextColour(Letter(e), state_.Scheme.Colour(on ? skin::kPlainLabel : skin::kLabelOff));
}

}  // namespace orve
