#pragma once
// A surface that keeps what was drawn on it, as a picture control does:
// drawing goes to a canvas in design pixels (crisp at any screen scale, the
// canvas holding device pixels), and the widget shows the canvas. What is
// not drawn over stays, so a picture can be built up over many ticks.
//
// A surface redrawn many times a second shows its canvas with
// ShowChanges(): at once, and only the rectangle whose pixels changed since
// the last time, so that the unchanged rest is neither painted nor sent to
// the display server again.

#include <QImage>
#include <QWidget>

class QPainter;

namespace orve {

class DrawingSurface : public QWidget {
  Q_OBJECT
 public:
  explicit DrawingSurface(QWidget* parent = nullptr);

  // The canvas, of the widget's size in design pixels; a painter on it
  // draws in design pixels. Call update() or ShowChanges() after drawing.
  QImage& Canvas();
  // Repaints now what differs on the canvas from what the screen shows
  // (nothing, when nothing does), if the widget is visible.
  void ShowChanges();
  // The rectangle, in the canvas's pixels, inside which `now` differs from
  // `before` (two images of one size and format); empty when they are equal.
  static QRect ChangedRect(const QImage& now, const QImage& before);

 signals:
  void doubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void RememberShown(const QRect& painted);

  QImage canvas_;
  QImage shown_;  // what the screen shows: the canvas as it was last painted, rectangle by rectangle
};

}  // namespace orve
