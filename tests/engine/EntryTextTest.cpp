/*
 * Checks three text helpers of the engine against tables of cases: EntryKindOf turns a path into a
 * kind code, SharedKind hands back one kept string per kind code, and CutStreamTitle takes the
 * title out of a stream's metadata text. Each case echoes its input when it fails.
 */
#include <gtest/gtest.h>

#include "engine/EntryKind.h"
#include "engine/StreamTitle.h"

namespace orve {
namespace {

// An address prefix is matched in any letter case and wins over the extension, so "httpfile.mp3"
// gets "4". The extension is also matched in any case, but only at the very end of the path: a
// trailing blank, an extension on a folder, ".ogx" and ".aif" all give an empty kind.
TEST(EntryKind, ByPrefixThenExtension) {
  struct Case {
    const char* path;
    const char* kind;
  };
  const Case cases[] = {
      {"/m/a.mp3", "1"},   {"/m/a.MP3", "1"},    {"/m/a.Mp2", "1"},  {"/m/a.mp1", "1"},
      {"/m/a.wav", "1"},   {"/m/a.wave", "1"},   {"/m/a.ogg", "1"},  {"/m/a.aiff", "1"},
      {"/cd/Track01.cda", "1"}, {"/m/a.aac", "2"}, {"/m/a.mp4", "2"}, {"/m/a.WMA", "3"},
      {"http://x/a.wma", "4"}, {"Https://x", "4"}, {"httpfile.mp3", "4"},  // the prefix is checked first
      {"/m/a.m4a", "2"},   {"/m/a.M4A", "2"},    {"/m/a.oga", "1"},  {"/m/a.Opus", "1"},
      {"/m/a.FLAC", "1"},  {"/m/a.ogx", ""},     {"/m/a", ""},         {"/m/a.mp3 ", ""},  {"/m.mp3/a", ""},
      {"/m/a.aif", ""},    {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EntryKindOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.kind)) << c.path;
}

// A long list holds one text per kind: whatever made a kind (a path, the
// measure cache), the kept string is the same one.
TEST(EntryKind, AKindIsOneSharedText) {
  for (const char* code : {"1", "2", "3", "4"}) {
    const QString fromCache = QString::fromLatin1(code);
    const QString shared = SharedKind(fromCache);
    EXPECT_EQ(shared, fromCache);
    // Comparing constData pointers checks that both calls return the same buffer, not merely equal
    // text.
    EXPECT_EQ(shared.constData(), SharedKind(QString::fromLatin1(code)).constData()) << code;
  }
  // A kind made from a path shares its buffer with the one SharedKind gives for the same code.
  EXPECT_EQ(EntryKindOf(QStringLiteral("/m/a.mp3")).constData(), SharedKind(QStringLiteral("1")).constData());
  // A code outside the table still comes back with equal text.
  EXPECT_EQ(SharedKind(QStringLiteral("7")), QStringLiteral("7"));
  EXPECT_TRUE(SharedKind(QString()).isEmpty());
}

// The title runs from "StreamTitle='" to the first "';" after it, so a lone ';' or a lone quote
// inside stays in the title. Without that closing pair the title runs to the end, less its
// trailing quote. The key is found wherever it stands in the text.
TEST(StreamTitle, Cut) {
  struct Case {
    const char* metadata;
    const char* title;
  };
  const Case cases[] = {
      {"StreamTitle='Artist - Song';StreamUrl='http://x';", "Artist - Song"},
      {"StreamTitle='Кино - Группа крови';", "Кино - Группа крови"},
      {"StreamTitle='';", ""},
      {"StreamTitle='a';", "a"},
      {"StreamTitle='no semicolon'", "no semicolon"},
      {"", ""},
      {";", ""},
      {"StreamTitle='", ""},
      {"StreamTitle='Earth; Wind & Fire - September';StreamUrl='';", "Earth; Wind & Fire - September"},
      {"StreamTitle='Guns N' Roses - Patience';", "Guns N' Roses - Patience"},
      {"StreamUrl='http://x';StreamTitle='x';", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(CutStreamTitle(QString::fromUtf8(c.metadata)), QString::fromUtf8(c.title)) << c.metadata;
}

}  // namespace
}  // namespace orve
