/*
 * Turns scheme colours into a Qt style sheet for a menu and applies it down the menu's tree.
 * MenuHoverStops gives the hover bar's gradient, VerticalGradient writes those stops as a
 * style-sheet gradient, and StyleMenu fills them into one sheet, then repeats itself on each
 * action's sub-menu.
 */
#include "widgets/MenuStyle.h"

#include <QAction>
#include <QMenu>

#include "widgets/Painting.h"

namespace orve {
namespace {

// Each stop becomes ", stop:<position> <#rrggbb>" after a top-to-bottom line; for example, {0,
// white} adds ", stop:0 #ffffff". QColor::name() drops any alpha.
QString VerticalGradient(const QGradientStops& stops) {
  QString text = QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1");
  for (const auto& [at, colour] : stops) text += QStringLiteral(", stop:%1 %2").arg(at).arg(colour.name());
  return text + QLatin1Char(')');
}

}  // namespace

QGradientStops MenuHoverStops(const QColor& highlight) {
  // The top is the highlight mixed toward white; from the middle down it is the plain highlight.
  return {{0, paint::Mix(highlight, Qt::white, 0.25)}, {0.5, highlight}, {1, highlight}};
}

void StyleMenu(QMenu* menu, const QColor& background, const QColor& text, const QColor& highlight,
               const QColor& highlightText) {
  if (!menu) return;
  const QColor selectedText = highlightText.isValid() ? highlightText : background;
  const QColor frame = paint::Mix(background, highlight, 0.5);
  const QColor disabled = paint::Mix(text, background, 0.55);
  menu->setStyleSheet(
      QStringLiteral("QMenu { background: %1; color: %2; border: 1px solid %3; padding: 2px; }"
                     "QMenu::item { padding: 3px 18px 3px 14px; background: transparent; }"
                     "QMenu::item:selected { color: %5; border-radius: 2px;"
                     " background: %4; }"
                     "QMenu::item:disabled { color: %6; }"
                     "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }")
          .arg(background.name(), text.name(), frame.name(), VerticalGradient(MenuHoverStops(highlight)),
               selectedText.name(), disabled.name()));
  // Sub-menus get the same colours, whatever their depth.
  for (QAction* action : menu->actions())
    if (QMenu* sub = action->menu()) StyleMenu(sub, background, text, highlight, highlightText);
}

}  // namespace orve
