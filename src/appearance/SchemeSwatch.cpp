/*
 * Paints one icon of five framed squares in a row, each filled with the scheme's colour for a skin
 * role, so the scheme list shows the colours the windows really use.
 */
#include "appearance/SchemeSwatch.h"

#include <QPainter>
#include <QPixmap>

#include "appearance/ColourScheme.h"
#include "appearance/SkinRoles.h"

namespace orve {

QIcon SchemeSwatch(const ColourScheme& scheme, int side) {
  const ColourRole roles[] = {skin::kWindow, skin::kActiveTitle.start, skin::kLabelOn, skin::kButtonFace,
                              skin::kPlainLabel};
  constexpr int kCount = static_cast<int>(std::size(roles));
  // With the default one-pixel pen, drawRect spans side + 1 pixels, so one more column and row
  // keep the last frame in the picture: side 12 gives 61 by 13.
  QPixmap picture(kCount * side + 1, side + 1);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  for (int i = 0; i < kCount; ++i) {
    const QRect square(i * side, 0, side, side);
    painter.fillRect(square, scheme.Colour(roles[i]));
    // A grey frame keeps a black or a white square apart from any list.
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(square);
  }
  painter.end();
  return QIcon(picture);
}

}  // namespace orve
