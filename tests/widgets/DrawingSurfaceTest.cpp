// The drawing surface shows its canvas a changed rectangle at a time: the
// rectangle found is the bounding box of the pixels that differ, only that
// rectangle is painted, nothing is painted when nothing changed, and after
// any series of drawings the screen holds exactly the canvas.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <vector>

#include "widgets/DrawingSurface.h"

namespace orve {
namespace {

struct ChangeCase {
  const char* name;
  std::vector<QPoint> changed;  // pixels set to white on a black image
  QRect expected;
};

class ChangedRectTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangedRectTest, IsTheBoundingBoxOfTheDifferingPixels) {
  QImage before(40, 20, QImage::Format_RGB32);
  before.fill(Qt::black);
  QImage now = before.copy();
  for (const QPoint& p : GetParam().changed) now.setPixel(p, 0xFFFFFFFF);
  EXPECT_EQ(DrawingSurface::ChangedRect(now, before), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChangedRectTest,
    ::testing::Values(ChangeCase{"Nothing", {}, QRect()},
                      ChangeCase{"OnePixel", {{5, 7}}, QRect(5, 7, 1, 1)},
                      ChangeCase{"TheCorners", {{0, 0}, {39, 19}}, QRect(0, 0, 40, 20)},
                      // The widest row and the highest and lowest rows are different rows.
                      ChangeCase{"ScatteredPixels", {{20, 3}, {2, 10}, {30, 12}}, QRect(QPoint(2, 3), QPoint(30, 12))},
                      ChangeCase{"TheLastColumn", {{39, 4}, {39, 5}}, QRect(39, 4, 1, 2)}),
    [](const ::testing::TestParamInfo<ChangeCase>& param) { return std::string(param.param.name); });

TEST(ChangedRectTest, AnImageOfAnotherSizeChangedWhole) {
  QImage now(40, 20, QImage::Format_RGB32);
  now.fill(Qt::black);
  EXPECT_EQ(DrawingSurface::ChangedRect(now, QImage()), now.rect());
  EXPECT_EQ(DrawingSurface::ChangedRect(now, QImage(40, 21, QImage::Format_RGB32)), now.rect());
}

// Records the rectangles the surface paints.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
  std::vector<QRect> painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted.push_back(static_cast<QPaintEvent*>(event)->rect());
    return false;
  }
};

class ShownSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface_.resize(60, 30);
    Draw([](QPainter& p) { p.fillRect(0, 0, 60, 30, Qt::black); });
    surface_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface_));
    surface_.ShowChanges();
    QCoreApplication::processEvents();
  }

  template <typename F>
  void Draw(F draw) {
    QPainter painter(&surface_.Canvas());
    draw(painter);
  }

  // What the screen shows of the surface.
  QImage OnScreen() {
    return QGuiApplication::primaryScreen()->grabWindow(surface_.winId()).toImage().convertToFormat(
        QImage::Format_RGB32);
  }

  DrawingSurface surface_;
};

TEST_F(ShownSurfaceTest, PaintsOnlyTheChangedRectangleAndNothingWhenNothingChanged) {
  PaintRecorder recorder(&surface_);
  Draw([](QPainter& p) { p.fillRect(10, 5, 4, 3, Qt::cyan); });
  surface_.ShowChanges();
  ASSERT_EQ(recorder.painted.size(), 1u);
  EXPECT_EQ(recorder.painted[0], QRect(10, 5, 4, 3));

  // Drawn again the same: the screen already shows it.
  Draw([](QPainter& p) { p.fillRect(10, 5, 4, 3, Qt::cyan); });
  surface_.ShowChanges();
  QCoreApplication::processEvents();
  EXPECT_EQ(recorder.painted.size(), 1u);
}

// Each picture is compared with what the last ShowChanges() showed, never
// with an older one: going back to an earlier picture must repaint too.
TEST_F(ShownSurfaceTest, TheScreenFollowsTheCanvasThroughAnySeriesOfPictures) {
  const std::vector<std::pair<QRect, QColor>> strokes = {
      {{0, 0, 60, 30}, Qt::black}, {{5, 5, 10, 10}, Qt::red},  {{40, 20, 20, 10}, Qt::green},
      {{5, 5, 10, 10}, Qt::black}, {{0, 29, 60, 1}, Qt::blue}, {{0, 0, 60, 30}, Qt::black},
      {{59, 0, 1, 1}, Qt::white},
  };
  for (const auto& [rect, colour] : strokes) {
    Draw([&](QPainter& p) { p.fillRect(rect, colour); });
    surface_.ShowChanges();
    EXPECT_EQ(OnScreen(), surface_.Canvas().convertToFormat(QImage::Format_RGB32)) << rect.x() << "," << rect.y();
  }
}

// A picture shown by a plain update() counts as shown too: going back to the
// earlier picture afterwards must repaint.
TEST_F(ShownSurfaceTest, APictureShownByUpdateIsKnownToBeOnTheScreen) {
  Draw([](QPainter& p) { p.fillRect(10, 10, 8, 8, Qt::magenta); });
  surface_.update();
  QCoreApplication::processEvents();
  ASSERT_EQ(OnScreen(), surface_.Canvas().convertToFormat(QImage::Format_RGB32));
  Draw([](QPainter& p) { p.fillRect(10, 10, 8, 8, Qt::black); });
  surface_.ShowChanges();
  EXPECT_EQ(OnScreen(), surface_.Canvas().convertToFormat(QImage::Format_RGB32));
}

TEST_F(ShownSurfaceTest, AHiddenSurfaceIsShownWholeWhenItComesBack) {
  surface_.hide();
  Draw([](QPainter& p) { p.fillRect(20, 10, 5, 5, Qt::yellow); });
  surface_.ShowChanges();
  surface_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface_));
  QCoreApplication::processEvents();
  EXPECT_EQ(OnScreen(), surface_.Canvas().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace orve
