#pragma once
// Gives a QMenu, and every sub-menu under it, the colours of the scheme.

#include <QColor>
#include <QGradientStops>

class QMenu;

namespace orve {

// Items in `text` on `background`; the item under the pointer on
// `highlight` with its text in `highlightText` (the background colour when
// invalid, which reads well on a bright highlight). Sub-menus added later
// need another call.
// The item under the pointer: a lighter top half into `highlight`, from the
// item's top (0) to its bottom (1).
QGradientStops MenuHoverStops(const QColor& highlight);

void StyleMenu(QMenu* menu, const QColor& background, const QColor& text, const QColor& highlight,
               const QColor& highlightText = QColor());

}  // namespace orve
