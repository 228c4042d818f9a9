#pragma once
// A surface that keeps what was drawn on it, as a picture control does:
// drawing goes to a canvas in design pixels (crisp at any screen scale, the
// canvas holding device pixels), and the widget shows the canvas. What is
// not drawn over stays, so a picture can be built up over many ticks.
//
// A surface redrawn many times a second shows its canvas with
// ShowChanges(): at once, and only the rectangle whose pixels changed since
// the last time, so that the unchanged rest is neither painted nor sent to
// the display server again. On X11 the surface is a window of its own and
// the changes go straight into it; the toolkit's copy of the surface is
// brought up to date whenever the window is exposed.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

class QPainter;
class QWindow;

namespace orve {

class X11Presenter;

class DrawingSurface : public QWidget {
  Q_OBJECT
 public:
  explicit DrawingSurface(QWidget* parent = nullptr);
  ~DrawingSurface() override;

  // The canvas, of the widget's size in design pixels; a painter on it
  // draws in design pixels. Call update() or ShowChanges() after drawing.
  QImage& Canvas();
  // Repaints now what differs on the canvas from what the screen shows
  // (nothing, when nothing does), if the widget is visible.
  void ShowChanges();
  // The rectangle, in the canvas's pixels, inside which `now` differs from
  // `before` (two images of one size and format); empty when they are equal.
  static QRect ChangedRect(const QImage& now, const QImage& before);
  // Whether ShowChanges puts changes straight into the surface's X window
  // (known once the surface has been shown).
  bool PresentsDirectly();

 signals:
  void doubleClicked();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  X11Presenter* Presenter();
  void RememberShown(const QRect& shownPixels);

  QImage canvas_;
  QImage shown_;  // what the screen shows: the canvas as it was last shown, rectangle by rectangle
  bool direct_ = false;  // on X11, until the window's pixels prove not to be an RGB32 image's
  std::unique_ptr<X11Presenter> presenter_;
  QPointer<QWindow> watched_;  // the native window whose exposes are followed
};

}  // namespace orve
