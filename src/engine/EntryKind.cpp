/*
 * Sorts a playlist path into one of four kind codes: an address by its first four letters,
 * otherwise a local file by its extension. Each non-empty result is one of four static strings, so
 * equal kinds share a single text.
 */
#include "engine/EntryKind.h"

#include "engine/Core.h"

namespace orve {
namespace {

// Only a to z are shifted, so matching never depends on Unicode case rules or the locale.
QString AsciiUpper(QStringView text) {
  QString upper = text.toString();
  for (QChar& c : upper) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
  }
  return upper;
}

// The four kind texts, made once; copies share them.
const QString& Kind(const char* code) {
  static const QString kinds[] = {QString::fromLatin1(kKindFile), QString::fromLatin1(kKindAac),
                                  QString::fromLatin1(kKindWma), QString::fromLatin1(kKindStream)};
  for (const QString& k : kinds) {
    if (k == QLatin1String(code)) return k;
  }
  // A code outside the four gets one shared empty string.
  static const QString none;
  return none;
}

}  // namespace

QString EntryKindOf(const QString& path) {
  if (AsciiUpper(QStringView(path).left(4)) == QLatin1String("HTTP")) return Kind(kKindStream);
  const qsizetype dot = path.lastIndexOf(u'.');
  if (dot < 0) return {};
  const QString ext = AsciiUpper(QStringView(path).mid(dot));
  // The extension runs from the last dot to the end: "x.mp3" gives ".MP3", a file kind, while
  // "x.mp3.bak" gives ".BAK" and no kind.
  for (const char* e : {".MP3", ".CDA", ".MP2", ".MP1", ".WAVE", ".WAV", ".OGG", ".AIFF", ".OGA", ".OPUS", ".FLAC"}) {
    if (ext == QLatin1String(e)) return Kind(kKindFile);
  }
  for (const char* e : {".AAC", ".MP4", ".M4A"}) {
    if (ext == QLatin1String(e)) return Kind(kKindAac);
  }
  if (ext == QLatin1String(".WMA")) return Kind(kKindWma);
  return {};
}

QString SharedKind(const QString& kind) {
  for (const char* code : {kKindFile, kKindAac, kKindWma, kKindStream}) {
    if (kind == QLatin1String(code)) return Kind(code);
  }
  return kind;
}

bool IsAcceptedForDrop(const QString& path) {
  const QString kind = EntryKindOf(path);
  if (kind.isEmpty() || kind == QLatin1String(kKindStream)) return false;
  // A known kind means a dot was found, so this extension is the one just matched.
  return AsciiUpper(QStringView(path).mid(path.lastIndexOf(u'.'))) != QLatin1String(".CDA");
}

}  // namespace orve
