/*
 * Checks how playlist files are read and written: the program's own default list, the M3U and PLS
 * line rules, which names count as playlist files, and M3U output. Each test gets a TCore started
 * on a fresh temporary folder with the null audio output. Lines are added either through a real
 * EntryAdder, whose workers decide which lines name files, or straight through core.AddEntry. The
 * core's parallel lists Paths, Titles, Kinds and Durations are then compared.
 */
#include "playlist/PlaylistFiles.h"

#include <gtest/gtest.h>

#include <QFile>

#include "engine/Core.h"
#include "settings/FileNames.h"
#include "settings/LineFile.h"
#include "support/TempDir.h"
#include "support/Wait.h"

namespace orve {
namespace {

const QString kFixtures = QStringLiteral(ORVE_FIXTURES_DIR "/audio/");

class PlaylistFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Init, so the engine starts with the output named null.
    qputenv("ORVE_AUDIO_OUTPUT", "null");
    core.Init(home.path() + "/");
  }
  // The items through the real adder: its workers decide which stored
  // lines name files.
  void AddAll(QList<EntryAdder::Item> items) {
    // The adder and the flag are locals captured by the callback, so the helper must wait for the
    // callback before it returns and destroys them.
    EntryAdder adder(core, {});
    bool finished = false;
    adder.Add(std::move(items), [&finished] { finished = true; });
    // Inside this void helper ASSERT only leaves the helper; the test goes on with whatever was
    // added up to that point.
    ASSERT_TRUE(test::WaitUntil([&finished] { return finished; }, 60000));
  }
  void AddFiles(const QStringList& paths) {
    // AddEntry must accept every path handed in, so any filtering of missing or unusable lines has
    // to happen before this point.
    for (const QString& p : paths) ASSERT_TRUE(core.AddEntry(p));
  }
  test::TempDir home;
  TCore core;
};

TEST_F(PlaylistFilesTest, DefaultPlaylistKeepsFilesAndStreamsDropsTheRest) {
  const QString file = kFixtures + "cbr.mp3";
  const QString pld = home.write("Default.pld", (file + "\r\n" + home.file("gone.mp3") +
                                                 "\nhttp://127.0.0.1:8000/radio\r\r\n" + file + " \r\n")
                                                    .toUtf8());
  // The missing file and the line with a trailing blank are dropped. The stream keeps its address
  // as its title, gets kind "4" and duration "0", so TotalSeconds counts only the file's 2
  // seconds.
  AddAll(DefaultPlaylistItems(ReadLineFile(pld)));
  EXPECT_EQ(core.Paths, QStringList({file, "http://127.0.0.1:8000/radio"}));
  EXPECT_EQ(core.Titles, QStringList({"Исполнитель - Песня", "http://127.0.0.1:8000/radio"}));
  EXPECT_EQ(core.Kinds, QStringList({"1", "4"}));
  EXPECT_EQ(core.Durations, QStringList({"2", "0"}));
  EXPECT_EQ(core.TotalSeconds, 2);
  WriteLineFile(pld, core.Paths);
  // Writing back puts CRLF after every line, the last one included, whatever line ends the input
  // had.
  EXPECT_EQ(test::ReadAll(pld), (file + "\r\nhttp://127.0.0.1:8000/radio\r\n").toUtf8());
}

// A line of an older Windows-1251 playlist names its file by those bytes;
// the file on this disk has the same name in UTF-8.
TEST_F(PlaylistFilesTest, DefaultPlaylistFindsAWindows1251NameUnderItsUtf8Name) {
  const QString utf8 = home.file("Песня.wav");
  ASSERT_TRUE(QFile::copy(kFixtures + "sine_s16.wav", utf8));
  // Built from raw bytes under the temporary folder; QtCanName must refuse it, so the test really
  // covers the legacy path.
  const QString legacy = DecodeFileName(QFile::encodeName(home.path()) + "/\xCF\xE5\xF1\xED\xFF.wav");
  ASSERT_FALSE(QtCanName(legacy));
  // The second path names no file on disk, so only the copied file is expected.
  AddAll(DefaultPlaylistItems({legacy, home.file("\u041D\u0435\u0442.wav")}));
  EXPECT_EQ(core.Paths, QStringList({utf8}));
}

TEST_F(PlaylistFilesTest, StreamLinesDoNotChangeTheCurrentEntry) {
  // Scheme letter case is ignored, and neither stream line sets a current entry.
  AddAll(DefaultPlaylistItems({"HTTP://127.0.0.1/a", "https://127.0.0.1/b"}));
  EXPECT_EQ(core.CurrentIndex, -1);
  EXPECT_EQ(core.Kinds, QStringList({"4", "4"}));
}

TEST_F(PlaylistFilesTest, M3uReadingRule) {
  const QString file = kFixtures + "cbr.mp3";
  QFile::copy(kFixtures + "sine_s16.wav", home.file("relative.wav"));
  const QStringList lines{"#EXTM3U",
                          "#EXTINF:2,Title From The List",
                          file,
                          "#extinf:2,lower case is not skipped but names no file",
                          "",
                          "http://127.0.0.1:8000/radio",
                          "relative.wav",  // not resolved against the list's folder
                          home.file("gone.mp3"),
                          kFixtures + "wav_s16_mono.wav"};
  // M3uPaths itself drops the header and #EXTINF lines, the blank line, the stream address, the
  // relative name and the missing file. Lower-case "#extinf" is not skipped as a comment, yet it
  // still names no file. Only two paths reach AddEntry.
  AddFiles(M3uPaths(lines));
  EXPECT_EQ(core.Paths, QStringList({file, kFixtures + "wav_s16_mono.wav"}));
  EXPECT_EQ(core.Titles.first(), "Исполнитель - Песня");  // from the tags, not the #EXTINF line
}

TEST_F(PlaylistFilesTest, PlsReadingRule) {
  const QString file = kFixtures + "cbr.mp3";
  const QStringList lines{"[playlist]",
                          "NumberOfEntries=5",
                          "File1=http://127.0.0.1:8000/radio",
                          "Title1=Radio",
                          "Length1=-1",
                          " FILE2 = " + file,
                          "File3=" + home.file("gone.mp3"),
                          "FileX=" + file,  // not an entry key
                          "File=" + file,
                          "File5=",
                          "File4=HTTPS://127.0.0.1/b",
                          "Version=2"};
  // Only keys File<number> count, matched in any case with blanks trimmed around key and value.
  // "FileX", a bare "File", an empty value and the missing file are dropped. Unlike in M3U, stream
  // addresses are kept, and entries come in line order.
  EXPECT_EQ(PlsEntries(lines), QStringList({"http://127.0.0.1:8000/radio", file, "HTTPS://127.0.0.1/b"}));
}

TEST_F(PlaylistFilesTest, PlaylistFileNames) {
  // A name with nothing before ".pls" still counts. A bare "m3u" without a dot, ".m3u" that is not
  // the last extension, ".pld" and ".plsx" do not.
  for (const char* name : {"a.m3u", "B.M3U", "c.m3u8", "d.PLS", "/x/.pls"}) EXPECT_TRUE(IsPlaylistFileName(name)) << name;
  for (const char* name : {"a.mp3", "m3u", "a.m3u.mp3", "a.pld", "http://h/x.plsx"}) {
    EXPECT_FALSE(IsPlaylistFileName(name)) << name;
  }
}

TEST_F(PlaylistFilesTest, M3uWriting) {
  const QString name = home.file("list.m3u");
  WriteLineFile(name, M3uLines({}));
  // Even an empty list gets the header line.
  EXPECT_EQ(test::ReadAll(name), "#EXTM3U\r\n");
  WriteLineFile(name, M3uLines({"/m/Кино.mp3", "http://127.0.0.1/r"}));
  EXPECT_EQ(test::ReadAll(name), QString("#EXTM3U\r\n/m/Кино.mp3\r\nhttp://127.0.0.1/r\r\n").toUtf8());
}

}  // namespace
}  // namespace orve
