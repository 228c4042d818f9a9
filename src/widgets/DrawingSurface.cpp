#include "widgets/DrawingSurface.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace orve {

DrawingSurface::DrawingSurface(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the canvas covers every pixel
}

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

void DrawingSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), Canvas());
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
  if (changed.isEmpty()) return;
  if (shown_.size() != canvas.size() || shown_.format() != canvas.format()) {
    shown_ = QImage(canvas.size(), canvas.format());
  }
  // Copied row by row: assigning the canvas would share its pixels, and the
  // next drawing would then copy the whole canvas before touching it.
  const size_t bytes = static_cast<size_t>(changed.width()) * sizeof(quint32);
  for (int y = changed.top(); y <= changed.bottom(); ++y) {
    std::memcpy(reinterpret_cast<quint32*>(shown_.scanLine(y)) + changed.left(),
                reinterpret_cast<const quint32*>(canvas.constScanLine(y)) + changed.left(), bytes);
  }
  if (!isVisible()) return;
  // In device pixels on the canvas; the widget repaints in design pixels.
  const qreal ratio = canvas.devicePixelRatio();
  repaint(QRectF(QPointF(changed.topLeft()) / ratio, QSizeF(changed.size()) / ratio).toAlignedRect());
}

void DrawingSurface::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QWidget::mouseDoubleClickEvent(event);
}

}  // namespace orve
