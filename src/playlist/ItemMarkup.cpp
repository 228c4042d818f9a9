/*
 * Builds the rich text of one playlist row and the playlist window's time text from the engine's
 * parallel lists. Every index is bounds-checked, so a row asked for outside the lists shows an
 * empty title and a length of 0.
 */
#include "playlist/ItemMarkup.h"

#include <QStringBuilder>

#include "engine/Core.h"
#include "engine/TimeText.h"

namespace orve {

// An index out of range gives 0, and so does a negative duration; an entry whose length is unknown
// therefore shows as zero seconds.
uint32_t EntrySeconds(const TCore& engine, int i) {
  if (i < 0 || i >= engine.Durations.size()) return 0;
  return static_cast<uint32_t>(std::max(0, engine.Durations[i].toInt()));
}

QString ItemMarkup(const TCore& engine, int i, const QString& colourText) {
  const QString title = i >= 0 && i < engine.Titles.size() ? engine.Titles[i] : QString();
  // Built at its size: the playlist builds one for each row it draws.
  return CurrentItemPrefix(colourText) % title % QStringLiteral("<BR>") % TimeText(EntrySeconds(engine, i)) %
         QStringLiteral("</B></FONT>");
}

QString CurrentItemPrefix(const QString& currentColourText) {
  return QStringLiteral("<FONT color=\"#") % currentColourText % QStringLiteral("\"><B>");
}

QString PlaylistTimeText(const TCore& engine, int selected) {
  const uint32_t total = static_cast<uint32_t>(std::max(0, engine.TotalSeconds));
  return TimeText(total) + QLatin1Char('/') + TimeText(EntrySeconds(engine, selected));
}

}  // namespace orve
