#include "app/AppIcon.h"

#include <QHash>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

namespace orve {
namespace {

// A glossy blue disc with a white play triangle (data/icons/orve.svg is
// this drawing; change both together).
QPixmap Draw(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);
  QLinearGradient face(0, 0, 0, 32);
  face.setColorAt(0, QColor(0x86, 0xD8, 0xFF));
  face.setColorAt(0.5, QColor(0x2C, 0x64, 0xA6));
  face.setColorAt(1, QColor(0x12, 0x28, 0x4A));
  p.setPen(QPen(QColor(0x0B, 0x18, 0x30), 1.5));
  p.setBrush(face);
  p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
  QPainterPath play;
  play.moveTo(12, 9);
  play.lineTo(24, 16);
  play.lineTo(12, 23);
  play.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPath(play);
  p.setBrush(QColor(255, 255, 255, 70));
  p.drawEllipse(QRectF(6, 3, 20, 10));
  return pixmap;
}

// Draws the icon at the sizes asked for, each once. The windows ask for a
// few (the X server gets 16 to 128 pixels), the tray for its own; drawing
// all eight sizes up to 256 at start took longer than the rest of it.
class DrawnIconEngine : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    if (side <= 0) return {};
    auto found = drawn_.constFind(side);
    if (found == drawn_.constEnd()) found = drawn_.insert(side, Draw(side));
    return *found;
  }
  QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
  QString key() const override { return QStringLiteral("orve-drawn"); }

 private:
  QHash<int, QPixmap> drawn_;
};

}  // namespace

QIcon AppIcon() {
  // The installed icon ("orve" in the icon theme, data/icons: the same
  // drawing) when there is one, so a theme may replace it; else drawn here.
  const QString name = QStringLiteral("orve");
  if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  return QIcon(new DrawnIconEngine);
}

}  // namespace orve
