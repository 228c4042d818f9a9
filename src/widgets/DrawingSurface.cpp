#include "widgets/DrawingSurface.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "widgets/X11Presenter.h"

namespace orve {

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the canvas covers every pixel
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // A window of its own (and its ancestors', which clip it), so that
    // changes can go straight into it; siblings stay in their window's
    // backing store.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    setAttribute(Qt::WA_NativeWindow);
    direct_ = true;
  }
}

DrawingSurface::~DrawingSurface() = default;

QImage& DrawingSurface::Canvas() {
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = (QSizeF(size()) * ratio).toSize();
  if (canvas_.size() != pixels || canvas_.devicePixelRatio() != ratio) {
    // A new size or screen scale: the picture starts afresh, black.
    // Opaque like the X backing store: showing the canvas is a plain copy,
    // with no blending of an alpha channel.
    canvas_ = QImage(pixels, QImage::Format_RGB32);
    canvas_.setDevicePixelRatio(ratio);
    canvas_.fill(Qt::black);
  }
  return canvas_;
}

void DrawingSurface::paintEvent(QPaintEvent* event) {
  const QImage& canvas = Canvas();
  {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), canvas);
  }
  // Whatever asked for the paint (ShowChanges, update, an expose), the
  // screen now holds the canvas there.
  const QRect painted = event->rect();
  const qreal ratio = canvas.devicePixelRatio();
  RememberShown(QRectF(QPointF(painted.topLeft()) * ratio, QSizeF(painted.size()) * ratio).toAlignedRect());
}

bool DrawingSurface::event(QEvent* event) {
  // A new native window (the widget was moved to another window): the
  // presenter and the expose watch go with the old one.
  if (event->type() == QEvent::WinIdChange) presenter_.reset();
  return QWidget::event(event);
}

bool DrawingSurface::eventFilter(QObject* watched, QEvent* event) {
  // The toolkit shows its own copy of the surface when the window is
  // exposed, and that copy lags behind what went straight to the window:
  // it is brought up to date at once.
  if (watched == watched_ && event->type() == QEvent::Expose) update();
  return QWidget::eventFilter(watched, event);
}

X11Presenter* DrawingSurface::Presenter() {
  if (!direct_) return nullptr;
  const WId window = internalWinId();
  if (window == 0) return nullptr;
  if (presenter_ == nullptr || presenter_->Window() != window) {
    presenter_ = X11Presenter::ForWindow(static_cast<uint32_t>(window));
    if (presenter_ == nullptr) {
      direct_ = false;  // not laid out as the canvas is: the toolkit shows everything
      return nullptr;
    }
    if (watched_ != nullptr) watched_->removeEventFilter(this);
    watched_ = windowHandle();
    if (watched_ != nullptr) watched_->installEventFilter(this);
  }
  return presenter_.get();
}

bool DrawingSurface::PresentsDirectly() { return Presenter() != nullptr; }

// The screen now holds the canvas inside `pixels` (device pixels): the
// record follows it there.
void DrawingSurface::RememberShown(const QRect& shownPixels) {
  const QImage& canvas = canvas_;
  const QRect pixels = shownPixels & canvas.rect();
  if (shown_.size() != canvas.size() || shown_.format() != canvas.format()) {
    // A new size: only a whole picture can be recorded; until one is, every
    // change repaints the whole surface.
    shown_ = pixels == canvas.rect() ? canvas.copy() : QImage();
    return;
  }
  // Copied row by row: sharing the canvas's pixels would make the next
  // drawing copy the whole canvas before touching it.
  const size_t bytes = static_cast<size_t>(pixels.width()) * sizeof(quint32);
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    std::memcpy(reinterpret_cast<quint32*>(shown_.scanLine(y)) + pixels.left(),
                reinterpret_cast<const quint32*>(canvas.constScanLine(y)) + pixels.left(), bytes);
  }
}

QRect DrawingSurface::ChangedRect(const QImage& now, const QImage& before) {
  if (now.size() != before.size() || now.format() != before.format() || now.depth() != 32) return now.rect();
  const int width = now.width();
  const size_t rowBytes = static_cast<size_t>(width) * sizeof(quint32);
  int top = -1;
  int bottom = -1;
  int left = width;
  int right = -1;
  for (int y = 0; y < now.height(); ++y) {
    const auto* a = reinterpret_cast<const quint32*>(now.constScanLine(y));
    const auto* b = reinterpret_cast<const quint32*>(before.constScanLine(y));
    if (std::memcmp(a, b, rowBytes) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    int x = 0;
    while (a[x] == b[x]) ++x;
    left = std::min(left, x);
    x = width - 1;
    while (a[x] == b[x]) --x;
    right = std::max(right, x);
  }
  if (top < 0) return {};
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

void DrawingSurface::ShowChanges() {
  const QImage& canvas = Canvas();
  const QRect changed = ChangedRect(canvas, shown_);
  if (changed.isEmpty() || !isVisible()) return;
  if (X11Presenter* presenter = Presenter()) {
    presenter->Put(canvas, changed);
    RememberShown(changed);
    return;
  }
  // In device pixels on the canvas; the widget repaints in design pixels.
  const qreal ratio = canvas.devicePixelRatio();
  repaint(QRectF(QPointF(changed.topLeft()) / ratio, QSizeF(changed.size()) / ratio).toAlignedRect());
}

void DrawingSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace orve
