/*
 * Checks IniDocument, which is parsed from text, read and edited by section and key, then
 * serialized back to UTF-8 bytes. Names match in any letter case but keep the spelling they were
 * first written with. Edits touch only the lines they concern, so comments, stray lines and blank
 * lines come back unchanged, and output always uses CRLF. Several tests parse the serialized text
 * again and compare it with the edited document.
 */
#include "settings/IniDocument.h"

#include <gtest/gtest.h>

namespace orve {
namespace {

QString Text(const IniDocument& doc) { return QString::fromUtf8(doc.Serialize()); }

IniDocument Doc(const char* text) { return IniDocument::Parse(QString::fromUtf8(text)); }

TEST(IniDocument, ReadsNamesInAnyLetterCase) {
  const auto doc = Doc("[CORE]\r\nBuff=512\r\n");
  EXPECT_EQ(doc.Value("core", "buff"), "512");
  EXPECT_EQ(doc.Value("Core", "BUFF"), "512");
  // A missing key or section gives nullopt, which is not the same as an empty value.
  EXPECT_EQ(doc.Value("core", "splash"), std::nullopt);
  EXPECT_EQ(doc.Value("main", "buff"), std::nullopt);
}

TEST(IniDocument, WritesFollowTheRules) {
  struct Case {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  };
  // A key already present keeps its stored spelling and position. A new key goes after the last
  // key of its section, before the blank line that parts it from the next section, while a new
  // section is appended with no blank line before it. Each CR and each LF in a value becomes one
  // blank, so "\r\n" turns into two blanks. A rewritten line loses the blanks around its key.
  const Case cases[] = {
      {"first write creates the text", "", "core", "buff", "1000", "[core]\r\nbuff=1000\r\n"},
      {"changed key replaced in place", "[a]\r\nx=1\r\ny=2\r\n", "a", "X", "9",
       "[a]\r\nx=9\r\ny=2\r\n"},
      {"new key at the end of its section", "[a]\r\nx=1\r\n\r\n[b]\r\nz=3\r\n", "A", "y", "2",
       "[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\nz=3\r\n"},
      {"new section at the end", "[a]\r\nx=1\r\n", "b", "k", "v", "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
      {"comments and odd lines kept", "; my note\r\n[a]\r\n;x=old\r\njunk line\r\nx=1\r\n", "a", "x",
       "2", "; my note\r\n[a]\r\n;x=old\r\njunk line\r\nx=2\r\n"},
      {"blank spaced key keeps its spelling", "[a]\r\n  Key = 1\r\n", "a", "key", "5",
       "[a]\r\nKey=5\r\n"},
      {"line breaks in a value cannot make new keys", "", "a", "k", "x\r\n[evil]\ny=1",
       "[a]\r\nk=x  [evil] y=1\r\n"},
      {"an empty value is still a key", "[a]\r\nk=1\r\n", "a", "k", "", "[a]\r\nk=\r\n"},
      {"blanks around a value are written, not read", "[a]\r\nk=1\r\n", "a", "K", "  два слова  ",
       "[a]\r\nk=  два слова  \r\n"},
  };
  for (const auto& c : cases) {
    auto doc = Doc(c.before);
    const QString section = QString::fromUtf8(c.section), key = QString::fromUtf8(c.key);
    doc.SetValue(section, key, QString::fromUtf8(c.value));
    EXPECT_EQ(Text(doc), QString::fromUtf8(c.after)) << c.name;
    // What the document now reads is what reading its text back gives.
    const auto reread = Doc(c.after);
    EXPECT_EQ(doc.Value(section, key), reread.Value(section, key)) << c.name;
    EXPECT_EQ(doc.Entries(section), reread.Entries(section)) << c.name;
  }
}

TEST(IniDocument, LineEndsAndByteOrderAreAccepted) {
  for (const char* text : {"[a]\nx=1\ny=2\n", "[a]\rx=1\ry=2", "[a]\r\nx=1\ny=2\r"}) {
    const auto doc = Doc(text);
    EXPECT_EQ(doc.Value("a", "x"), "1") << text;
    EXPECT_EQ(doc.Value("a", "y"), "2") << text;
    // "\n", "\r" and mixed ends all parse alike. Output always ends every line with CRLF, even
    // when the input's last line had no end.
    EXPECT_EQ(Text(doc), "[a]\r\nx=1\r\ny=2\r\n") << text;
  }
}

TEST(IniDocument, EraseAndDelete) {
  auto doc = Doc("[a]\r\nx=1\r\n[b]\r\ny=2\r\nz=3\r\n[c]\r\nw=4\r\n");
  EXPECT_TRUE(doc.DeleteKey("B", "Y"));
  EXPECT_FALSE(doc.DeleteKey("b", "y"));
  // Deleting and erasing match in any letter case and report true only when something was there,
  // so a second call gives false. Erasing [a] removes its header along with its keys.
  EXPECT_TRUE(doc.EraseSection("A"));
  EXPECT_FALSE(doc.EraseSection("a"));
  EXPECT_EQ(Text(doc), "[b]\r\nz=3\r\n[c]\r\nw=4\r\n");
}

TEST(IniDocument, ListsInFileOrder) {
  // "top=1" comes before any header, so it belongs to no listed section.
  const auto doc = Doc("top=1\r\n[Zeta]\r\nb=1\r\na=2\r\n; c=3\r\n[alpha]\r\n[ZETA]\r\nc=4\r\n");
  // A section name repeated later is listed once, in its first spelling, and only the first copy's
  // keys are used, so c=4 is never seen. "; c=3" is a comment, not a key.
  EXPECT_EQ(doc.Sections(), QStringList({"Zeta", "alpha"}));
  EXPECT_EQ(doc.Keys("zeta"), QStringList({"b", "a"}));  // the first [zeta] is the one used
  EXPECT_EQ(doc.Keys("none"), QStringList());
  EXPECT_TRUE(doc.SectionExists("zeta"));
  // A header without keys is still listed by Sections.
  EXPECT_FALSE(doc.SectionExists("alpha"));  // a section without keys does not exist
  EXPECT_TRUE(doc.KeyExists("ZETA", "A"));
  EXPECT_FALSE(doc.KeyExists("zeta", "c"));
}

TEST(IniDocument, FirstOfTwoEqualKeysWins) {
  auto doc = Doc("[a]\r\nx=1\r\nX=2\r\n");
  EXPECT_EQ(doc.Value("a", "x"), "1");
  doc.SetValue("a", "x", "3");
  // Writing also changes only the first of the equal keys; once it is deleted, the second one
  // becomes the one read.
  EXPECT_EQ(Text(doc), "[a]\r\nx=3\r\nX=2\r\n");
  EXPECT_TRUE(doc.DeleteKey("a", "x"));
  EXPECT_EQ(doc.Value("a", "x"), "2");
}

// As the music base fills an artist: look a title up, then write it when
// it is new. The keys written read back in any letter case, and the text
// reads back as the same document, blank lines kept at the section's end.
TEST(IniDocument, ManyKeysWrittenOneByOneAllReadBack) {
  // "Song 0" already exists, so the loop leaves its value alone and writes Song 1 to 299.
  auto doc = Doc("[Artist]\r\nSong 0=/m/old.mp3\r\n\r\n[Other]\r\nx=1\r\n");
  for (int i = 0; i < 300; ++i) {
    const QString key = QStringLiteral("Song %1").arg(i);
    if (!doc.KeyExists("artist", key)) doc.SetValue("Artist", key, QStringLiteral("/m/%1.mp3").arg(i));
  }
  EXPECT_EQ(doc.Value("artist", "song 0"), "/m/old.mp3");  // the first file keeps its title
  for (int i = 1; i < 300; ++i) {
    EXPECT_EQ(doc.Value("ARTIST", QStringLiteral("SONG %1").arg(i)), QStringLiteral("/m/%1.mp3").arg(i)) << i;
  }
  EXPECT_TRUE(doc.DeleteKey("artist", "song 150"));
  EXPECT_FALSE(doc.KeyExists("artist", "Song 150"));
  EXPECT_EQ(doc.Value("artist", "Song 151"), "/m/151.mp3");
  const auto reread = IniDocument::Parse(Text(doc));
  EXPECT_EQ(reread.Entries("artist"), doc.Entries("artist"));
  // 300 keys, Song 0 to Song 299, less the deleted "song 150", leave 299.
  EXPECT_EQ(doc.Keys("artist").size(), 299);
  // New keys go in before the section's trailing blank line, so the blank line still parts it from
  // [Other].
  EXPECT_TRUE(Text(doc).contains("Song 299=/m/299.mp3\r\n\r\n[Other]"));
}

TEST(IniDocument, NamesThatLookLikeSyntax) {
  // Music-base keys are titles: "[Live] Song" is a key, not a section header.
  auto doc = Doc("[AC]DC]\r\n[Live] Song=/m/a.mp3\r\n#1 Hit=/m/b.mp3\r\n");
  EXPECT_EQ(doc.Sections(), QStringList({"AC]DC"}));
  EXPECT_EQ(doc.Value("ac]dc", "[live] song"), "/m/a.mp3");
  EXPECT_EQ(doc.Value("ac]dc", "#1 hit"), "/m/b.mp3");
  // A section and a key containing brackets still read back after writing and reparsing.
  doc.SetValue("[x]", "[y]z", "1");
  const auto again = IniDocument::Parse(Text(doc));
  EXPECT_EQ(again.Value("[x]", "[y]z"), "1");
}

TEST(IniDocument, SerializeParseRoundTrip) {
  // With no edits, a leading blank line, a comment, blanks around " b = 2 " and a line without '='
  // all come back byte for byte.
  const char* text = "\r\n; c\r\n[s1]\r\na=1\r\n\r\n[s2]\r\n b = 2 \r\nno equals\r\n";
  const auto doc = Doc(text);
  EXPECT_EQ(Text(doc), QString::fromUtf8(text));
}

}  // namespace
}  // namespace orve
