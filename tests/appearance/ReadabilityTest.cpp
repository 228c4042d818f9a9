// Every text and must-see control of the skin, in every bundled scheme, is
// measured against what is drawn behind it.
#include "appearance/Readability.h"

#include <gtest/gtest.h>

#include <QDir>

#include "appearance/ColourScheme.h"
#include "settings/LineFile.h"

namespace orve {
namespace {

TEST(Readability, ContrastRatioFollowsWcag) {
  struct Case {
    QColor a, b;
    double ratio;
  };
  const Case cases[] = {{Qt::black, Qt::white, 21.0},
                        {Qt::white, Qt::white, 1.0},
                        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
                        {QColor(0x59, 0x59, 0x59), Qt::white, 7.0},
                        {QColor(0x00, 0x00, 0xFF), Qt::black, 2.44}};
  for (const auto& c : cases) {
    EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
    EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
  }
}

// A gradient is judged at its worst point and a glass face where its caption
// lies: text that matches one end of a strip fails however well it reads on
// the other end.
TEST(Readability, WorstPointOfTheBackdropCounts) {
  ColourScheme scheme;
  const auto set = [&](ColourRole role, quint32 rgb) {
    scheme.ThemeColors[static_cast<size_t>(role)] = ((rgb >> 16) & 0xFF) + (rgb & 0xFF00) + ((rgb & 0xFF) << 16);
  };
  set(ColourRole::LabelText, 0xFFFFFF);
  set(ColourRole::TitleStart, 0x000000);
  set(ColourRole::Highlight, 0xFFFFFF);
  set(ColourRole::ButtonFace, 0x000000);
  set(ColourRole::ButtonText, 0xFFFFFF);
  const ReadablePair title{"", ColourRole::LabelText, Backdrop::Gradient, ColourRole::TitleStart,
                           ColourRole::Highlight, 4.5};
  EXPECT_NEAR(WorstContrast(title, scheme), 1.0, 0.01);
  const ReadablePair solid{"", ColourRole::LabelText, Backdrop::Solid, ColourRole::TitleStart,
                           ColourRole::TitleStart, 4.5};
  EXPECT_NEAR(WorstContrast(solid, scheme), 21.0, 0.01);
  // White on a black glass face: the gloss lightens the face under the caption.
  const ReadablePair caption{"", ColourRole::ButtonText, Backdrop::GlassFace, ColourRole::ButtonFace,
                             ColourRole::ButtonFace, 4.5};
  const double onGlass = WorstContrast(caption, scheme);
  EXPECT_LT(onGlass, 21.0);
  EXPECT_GT(onGlass, 1.0);
}

TEST(Readability, EveryBundledSchemeIsReadable) {
  const QDir themes(QStringLiteral(ORVE_SOURCE_DIR "/data/themes"));
  const QStringList files = themes.entryList({QStringLiteral("*.thd")}, QDir::Files);
  ASSERT_GE(files.size(), 5);
  ASSERT_FALSE(SkinPairs().empty());
  for (const QString& file : files) {
    const auto scheme = ParseColourScheme(ReadLineFile(themes.filePath(file)));
    ASSERT_TRUE(scheme.has_value()) << file.toStdString();
    for (const ReadablePair& pair : SkinPairs()) {
      const double ratio = WorstContrast(pair, *scheme);
      EXPECT_GE(ratio, pair.minimum) << file.toStdString() << ": " << pair.what << " is " << ratio << " : 1";
    }
  }
}

}  // namespace
}  // namespace orve
