// The drawing surface on a real X server (Xvfb and openbox,
// DesktopTestMain.cpp): a change goes straight into the surface's own
// window with no repaint by the toolkit, the server then shows exactly the
// canvas, and a window exposed again shows the latest picture, not the
// toolkit's older copy.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QtMath>
#include <memory>
#include <vector>

#include "widgets/DrawingSurface.h"

namespace orve {
namespace {

class SurfaceDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("ORVE_TEST_DESKTOP")) GTEST_SKIP() << "no Xvfb, openbox or xdotool";
    window_ = std::make_unique<QWidget>();
    window_->resize(260, 100);
    // Inside a panel, as the main window holds it, one pixel over the panel's left edge.
    auto* panel = new QWidget(window_.get());
    panel->setGeometry(20, 20, 215, 60);
    surface_ = new DrawingSurface(panel);
    surface_->setGeometry(-1, 0, 216, 53);
    surface_->installEventFilter(&paints_);
    Draw([](QPainter& p) { p.fillRect(0, 0, 216, 53, Qt::black); });
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    QTest::qWait(50);
  }

  template <typename F>
  void Draw(F draw) {
    QPainter painter(&surface_->Canvas());
    draw(painter);
  }

  // What the X server shows of the surface's window, and the canvas, where
  // the panel lets the surface be seen, in device pixels: all but its first
  // design pixel's columns and, at a fractional scale, the last column,
  // which the panel's rounded edge may cut.
  QRect Seen() {
    const QImage& canvas = surface_->Canvas();
    const qreal ratio = canvas.devicePixelRatio();
    const int left = qCeil(ratio);
    const int right = ratio == qFloor(ratio) ? 0 : 1;
    return QRect(left, 0, canvas.width() - left - right, canvas.height());
  }
  QImage OnServer() {
    return QGuiApplication::primaryScreen()->grabWindow(surface_->winId()).toImage().convertToFormat(
        QImage::Format_RGB32).copy(Seen());
  }
  QImage Canvas() { return surface_->Canvas().convertToFormat(QImage::Format_RGB32).copy(Seen()); }

  void Xdotool(const char* command) {
    ASSERT_EQ(QProcess::execute("xdotool", {command, QString::number(window_->winId())}), 0) << command;
  }

  struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++paints;
      return false;
    }
  };

  std::unique_ptr<QWidget> window_;
  DrawingSurface* surface_ = nullptr;
  PaintCounter paints_;
};

const std::vector<std::pair<QRect, QColor>> kStrokes = {
    {{5, 5, 10, 10}, Qt::red},    {{150, 20, 66, 33}, Qt::green}, {{5, 5, 10, 10}, Qt::black},
    {{0, 52, 216, 1}, Qt::blue},  {{0, 0, 1, 53}, Qt::yellow},    {{0, 0, 216, 53}, Qt::black},
    {{215, 0, 1, 1}, Qt::white},
};

TEST_F(SurfaceDesktopTest, ChangesGoStraightToTheWindowAndTheServerShowsTheCanvas) {
  ASSERT_TRUE(surface_->PresentsDirectly());
  const int paintsBefore = paints_.paints;
  for (const auto& [rect, colour] : kStrokes) {
    Draw([&](QPainter& p) { p.fillRect(rect, colour); });
    surface_->ShowChanges();
    EXPECT_EQ(OnServer(), Canvas()) << rect.x() << "," << rect.y();
  }
  EXPECT_EQ(paints_.paints, paintsBefore);
}

TEST_F(SurfaceDesktopTest, AWindowExposedAgainShowsTheLatestPicture) {
  ASSERT_TRUE(surface_->PresentsDirectly());
  // Shown past the toolkit, whose copy still holds the black first picture.
  Draw([](QPainter& p) {
    p.fillRect(0, 0, 216, 53, Qt::darkCyan);
    p.fillRect(40, 10, 30, 30, Qt::magenta);
  });
  surface_->ShowChanges();
  ASSERT_EQ(OnServer(), Canvas());
  // What a switch of desktops does: unmapped and mapped again, so exposed.
  Xdotool("windowunmap");
  QTest::qWait(100);
  Xdotool("windowmap");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  QTest::qWait(100);
  EXPECT_EQ(OnServer(), Canvas());
  // Nothing changed since: nothing more is shown, and the picture holds.
  surface_->ShowChanges();
  EXPECT_EQ(OnServer(), Canvas());
}

}  // namespace
}  // namespace orve
