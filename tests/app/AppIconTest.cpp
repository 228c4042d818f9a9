// The drawn application icon: any size asked for is drawn at that size, the
// same picture at each (a blue disc with a white play mark in its middle).
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

#include "app/AppIcon.h"

namespace orve {
namespace {

TEST(AppIcon, IsDrawnAtEverySizeAskedFor) {
  if (QIcon::hasThemeIcon(QStringLiteral("orve"))) GTEST_SKIP() << "the icon theme has its own";
  const QIcon icon = AppIcon();
  ASSERT_FALSE(icon.isNull());
  for (const int side : {16, 22, 32, 48, 128, 256}) {
    const QImage image = icon.pixmap(side, side).toImage();
    ASSERT_EQ(image.size(), QSize(side, side)) << side;
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << side << ": the corner is clear";
    const QColor middle = image.pixelColor(side / 2, side / 2);  // inside the play mark
    EXPECT_GT(middle.lightness(), 200) << side;
    const QColor disc = image.pixelColor(side / 5, side / 2);  // left of the mark, on the disc
    EXPECT_GT(disc.blue(), disc.red() + 40) << side;
  }
}

}  // namespace
}  // namespace orve
