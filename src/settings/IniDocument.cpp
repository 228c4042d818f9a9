/*
 * Parse splits the text into sections of lines, and each line keeps its own text plus the offsets
 * of its key and value, so Serialize gives back the text with only the edited lines changed.
 * Lookups fold names and go through two hash indexes. sectionIndex_ maps a folded name to its
 * first section. Each Section's keyIndex maps a folded key to its first line; FindKey builds it
 * lazily. SetValue either replaces a line in place or inserts one and updates the key index
 * directly, DeleteKey marks that index stale, and EraseSection rebuilds the section index.
 */
#include "settings/IniDocument.h"

#include <QStringBuilder>

#include "settings/LineFile.h"

namespace orve {
namespace {

// Trimming before folding makes " Key " and "key" one name.
QString Fold(QStringView name) { return name.trimmed().toString().toCaseFolded(); }

// CR, LF and NUL each become a blank, so a written value can never break into a second line of the
// file.
QString OneLine(QString text) {
  text.replace(QChar(u'\r'), QChar(u' '));
  text.replace(QChar(u'\n'), QChar(u' '));
  text.replace(QChar(u'\0'), QChar(u' '));
  return text;
}

// The section name of a header line, or nothing when the line is not one.
std::optional<QString> HeaderName(const QString& trimmed) {
  if (!trimmed.startsWith(u'[')) return std::nullopt;
  const qsizetype close = trimmed.lastIndexOf(u']');
  // A "]" that is not the last character makes the line an ordinary one: "[a]x" is no header,
  // while "[a] b]" gives the name "a] b".
  if (close < 0 || close != trimmed.size() - 1) return std::nullopt;
  return trimmed.mid(1, close - 1).trimmed();
}

}  // namespace

IniDocument::Line IniDocument::Line::Of(QString text, QStringView key, QStringView value) {
  Line line;
  if (!key.isEmpty()) {
    // The offsets are pointer differences, so key and value must be views into this same text.
    line.keyFrom = key.data() - text.constData();
    line.keyLength = key.size();
    // An empty value's view may point nowhere: its place is then the key's end.
    line.valueFrom = value.isEmpty() ? line.keyFrom + line.keyLength : value.data() - text.constData();
    line.valueLength = value.size();
  }
  line.text = std::move(text);  // a move keeps the characters where the views found them
  return line;
}

int IniDocument::Section::FindKey(const QString& foldedKey) const {
  if (!indexValid) {
    keyIndex.clear();
    // Backwards, so that the first line of a key that appears twice wins.
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
      if (lines[i].HasKey()) keyIndex.insert(Fold(lines[i].Key()), i);
    }
    indexValid = true;
  }
  return keyIndex.value(foldedKey, -1);
}

IniDocument IniDocument::Parse(const QString& text) {
  IniDocument doc;
  for (const QString& raw : SplitLines(text, NulByte::IsText)) {
    const QString trimmed = raw.trimmed();
    if (auto name = HeaderName(trimmed)) {
      doc.sections_.push_back(Section{*name, raw, {}, {}, false});
      continue;
    }
    const QStringView line = QStringView(raw).trimmed();
    const qsizetype eq = line.indexOf(u'=');
    QStringView key, value;
    // eq > 0 leaves out a line that starts with "=". Such lines and comment lines keep an empty
    // key view, so their Line has keyLength 0.
    if (!line.startsWith(u';') && eq > 0) {
      key = line.left(eq).trimmed();
      value = line.mid(eq + 1).trimmed();
    }
    // sections_ always starts with the preamble, so back() has a section even before the first
    // header.
    doc.sections_.back().lines.push_back(Line::Of(raw, key, value));
  }
  doc.RebuildSectionIndex();
  return doc;
}

void IniDocument::RebuildSectionIndex() {
  sectionIndex_.clear();
  // Going backwards down to 1 lets the first section of a repeated name overwrite the later ones,
  // and leaves the nameless preamble out of the index.
  for (int i = static_cast<int>(sections_.size()) - 1; i >= 1; --i) {
    sectionIndex_.insert(Fold(sections_[i].name), i);
  }
}

QByteArray IniDocument::Serialize() const {
  QString text;
  for (size_t i = 0; i < sections_.size(); ++i) {
    // Section 0 has no header line; every other section writes its header as stored, so the user's
    // spelling and spacing come back.
    if (i > 0) text += sections_[i].header + QStringLiteral("\r\n");
    for (const Line& line : sections_[i].lines) text += line.text + QStringLiteral("\r\n");
  }
  return text.toUtf8();
}

IniDocument::Section* IniDocument::FindSection(const QString& name) {
  const int i = sectionIndex_.value(Fold(name), -1);
  return i < 0 ? nullptr : &sections_[i];
}

const IniDocument::Section* IniDocument::FindSection(const QString& name) const {
  const int i = sectionIndex_.value(Fold(name), -1);
  return i < 0 ? nullptr : &sections_[i];
}

std::optional<QString> IniDocument::Value(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  const int i = s->FindKey(Fold(key));
  if (i < 0) return std::nullopt;
  return s->lines[i].Value();
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
  const QString name = OneLine(section).trimmed();
  const QString k = OneLine(key).trimmed();
  const QString v = OneLine(value);
  Section* s = FindSection(name);
  if (!s) {
    // A new section gets a header built from the trimmed name and is indexed directly as the last
    // section.
    sections_.push_back(Section{name, QLatin1Char('[') + name + QLatin1Char(']'), {}, {}, false});
    sectionIndex_.insert(Fold(name), static_cast<int>(sections_.size()) - 1);
    s = &sections_.back();
  }
  const int existing = s->FindKey(Fold(k));
  // A changed key keeps the letter case the file has.
  const QString keyName = existing >= 0 ? s->lines[existing].Key().toString() : k;
  QString text = keyName % QLatin1Char('=') % v;
  const QStringView written(text);
  // The value view begins after the "=" at keyName.size(). For key "a" and value " x", the text
  // "a= x" gives key "a" at 0 and value "x" at 3.
  Line line = Line::Of(std::move(text), written.left(keyName.size()), written.mid(keyName.size() + 1).trimmed());
  if (existing >= 0) {
    s->lines[existing] = std::move(line);
    return;
  }
  // After the last non-blank line, so blank lines between sections stay put.
  auto pos = s->lines.end();
  while (pos != s->lines.begin() && (pos - 1)->text.trimmed().isEmpty()) --pos;
  const int at = static_cast<int>(pos - s->lines.begin());
  const bool isKey = line.HasKey();
  s->lines.insert(pos, std::move(line));
  // Only blank lines follow it, so no key moves: the index takes the new key
  // as it is instead of being rebuilt (a base adding thousands of titles to
  // one artist would rebuild it for every one).
  if (s->indexValid && isKey) s->keyIndex.insert(Fold(keyName), at);
}

bool IniDocument::EraseSection(const QString& section) {
  const QString folded = Fold(section);
  const auto before = sections_.size();
  // The preamble's header is empty, so it is never erased, even though its empty name could fold
  // equal to the one asked for.
  std::erase_if(sections_, [&](const Section& s) { return !s.header.isEmpty() && Fold(s.name) == folded; });
  if (sections_.size() == before) return false;
  RebuildSectionIndex();
  return true;
}

bool IniDocument::DeleteKey(const QString& section, const QString& key) {
  Section* s = FindSection(section);
  if (!s) return false;
  const int i = s->FindKey(Fold(key));
  if (i < 0) return false;
  // Erasing shifts the later lines up, so the key index goes stale and the next FindKey rebuilds
  // it.
  s->lines.erase(s->lines.begin() + i);
  s->indexValid = false;
  return true;
}

QStringList IniDocument::Sections() const {
  QStringList names;
  for (size_t i = 1; i < sections_.size(); ++i) {
    // Only the section the index points at is listed, so a name written twice appears once, at the
    // place of its first section.
    if (sectionIndex_.value(Fold(sections_[i].name), -1) == static_cast<int>(i)) {
      names.append(sections_[i].name);
    }
  }
  return names;
}

QStringList IniDocument::Keys(const QString& section) const {
  QStringList keys;
  const Section* s = FindSection(section);
  if (!s) return keys;
  for (int i = 0; i < static_cast<int>(s->lines.size()); ++i) {
    const Line& line = s->lines[i];
    // The FindKey check skips repeated keys: only the first line of each folded key is listed.
    if (line.HasKey() && s->FindKey(Fold(line.Key())) == i) keys.append(line.Key().toString());
  }
  return keys;
}

QList<std::pair<QString, QString>> IniDocument::Entries(const QString& section) const {
  QList<std::pair<QString, QString>> entries;
  const Section* s = FindSection(section);
  if (!s) return entries;
  for (int i = 0; i < static_cast<int>(s->lines.size()); ++i) {
    const Line& line = s->lines[i];
    if (line.HasKey() && s->FindKey(Fold(line.Key())) == i) entries.append({line.Key().toString(), line.Value()});
  }
  return entries;
}

bool IniDocument::SectionExists(const QString& section) const {
  const Section* s = FindSection(section);
  if (!s) return false;
  for (const Line& line : s->lines) {
    // A section holding only blank or comment lines counts as absent.
    if (line.HasKey()) return true;
  }
  return false;
}

bool IniDocument::KeyExists(const QString& section, const QString& key) const {
  const Section* s = FindSection(section);
  return s != nullptr && s->FindKey(Fold(key)) >= 0;
}

}  // namespace orve
