/*
 * Lists the .thd files of the Themes folder by name, each with a swatch, and writes the picked
 * name to config.ini. Each time the window is shown it rereads the stored scheme name, rebuilds
 * the list, selects that name and recolours itself from that scheme. So a scheme picked elsewhere
 * or a file added since the last showing is reflected. Picking writes, flushes, emits SchemePicked
 * and closes, in that order.
 */
#include "appearance/ColourSchemeWindow.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "appearance/ColourScheme.h"
#include "appearance/SchemeSwatch.h"
#include "appearance/SkinRoles.h"
#include "settings/ConfigKeys.h"
#include "settings/FileError.h"
#include "settings/IniFile.h"
#include "settings/LineFile.h"
#include "widgets/SkinColours.h"
#include "widgets/SkinnedWindow.h"

namespace orve {

ColourSchemeWindow::ColourSchemeWindow(const QString& appDir, QWidget* parent) : QWidget(parent, Qt::Window), appDir_(appDir) {
  setObjectName(QStringLiteral("colourSchemeWindow"));
  setWindowTitle(QStringLiteral("Цветовая схема"));
  resize(220, 260);
  schemeList_ = new QListWidget(this);
  // Items are kept ordered by name as they are inserted, whatever order the folder gives.
  schemeList_->setSortingEnabled(true);
  schemeList_->setIconSize(QSize(61, 13));
  hint_ = new QLabel(QStringLiteral("Двойной щелчок или Enter — применить"), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(schemeList_);
  layout->addWidget(hint_);
  OnItemChosen(schemeList_, [this] { PickSelected(); });
  CloseOnEscape(this);
}

void ColourSchemeWindow::showEvent(QShowEvent* event) {
  // Read on every show rather than kept, since the scheme may have changed since the window was
  // made.
  const QString current = IniFile(appDir_ + QString::fromLatin1(config::kFileName)).Read(config::themes::kName);
  FillList(current);
  ApplyScheme(current);
  QWidget::showEvent(event);
}

void ColourSchemeWindow::FillList(const QString& current) {
  // Cleared first so that repeated showings do not add each file again.
  schemeList_->clear();
  const QDir themes(appDir_ + QStringLiteral("Themes"));
  for (const QString& file : themes.entryList({QStringLiteral("*.thd")}, QDir::Files)) {
    // chopped(4) drops ".thd", so "blue.thd" lists as "blue", the form stored in config and passed
    // to LoadTheme.
    auto* item = new QListWidgetItem(file.chopped(4), schemeList_);
    // A file the program could not use gets no swatch rather than the
    // built-in colours it would fall back to.
    try {
      // A file of fewer than 14 lines parses to nothing and gets no icon. A read failure throws
      // FileError, which is caught so the item still appears.
      if (const auto scheme = ParseColourScheme(ReadLineFile(themes.filePath(file)))) item->setIcon(SchemeSwatch(*scheme));
    } catch (const FileError&) {
    }
  }
  // Exact, case-sensitive match. When the stored name has no file, nothing is selected.
  const auto found = schemeList_->findItems(current, Qt::MatchExactly);
  if (!found.isEmpty()) schemeList_->setCurrentItem(found.first());
}

// Coloured as the other list windows are, from the scheme in use.
void ColourSchemeWindow::ApplyScheme(const QString& current) {
  // A missing or short file gives the built-in colours here, so the window is always coloured.
  const ColourScheme s = LoadTheme(appDir_, current);
  SetBackground(this, s.Colour(skin::kWindow));
  SetFieldColours(schemeList_, s.Colour(skin::kLabelOn), s.Colour(skin::kPanel));
  QPalette p = schemeList_->palette();
  p.setColor(QPalette::Highlight, s.Colour(skin::kButtonFace));
  p.setColor(QPalette::HighlightedText, s.Colour(skin::kButtonCaption));
  schemeList_->setPalette(p);
  SetTextColour(hint_, s.Colour(skin::kLabelOn));
}

void ColourSchemeWindow::PickSelected() {
  const QListWidgetItem* item = schemeList_->currentItem();
  // A current item can exist without being selected; picking then does nothing.
  if (item == nullptr || !item->isSelected()) return;
  const QString name = item->text();
  IniFile config(appDir_ + QString::fromLatin1(config::kFileName));
  config.Write(config::themes::kName, name);
  // Flushed before the signal, so the file already holds the new name when listeners react and
  // when the window is next shown.
  config.UpdateFile();
  emit SchemePicked(name);
  close();
}

}  // namespace orve
