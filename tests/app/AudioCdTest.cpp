// Audio CD tracks in the running program, from a CUE/BIN image the test
// writes: the open dialog's "Audio CD" place and an image opened as a folder
// of its tracks, the tracks added as "<image>/TrackNN.cda" entries of kind
// "1" and played in order, kept in Default.pld while their image is there,
// and a track converted while another plays. Tracks open as they start
// to play, off the UI thread.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>
#include <QtEndian>
#include <cmath>

#include "PlaylistFixture.h"
#include "app/CdShelf.h"
#include "app/OpenFilesDialog.h"
#include "app/RuntimeFolder.h"
#include "audio/MeasureFile.h"
#include "session/AppState.h"
#include "support/CdImage.h"

namespace orve::test {
namespace {

class AudioCdTest : public PlaylistFixture {
 protected:
  void SetUp() override {
    PlaylistFixture::SetUp();
    tracks = WriteCdImage(cue.toStdString());
  }
  OpenFilesDialog* Dialog() const { return qobject_cast<OpenFilesDialog*>(mainUi().openFilesDialog); }
  // `name` chosen in the dialog's folder as a user does: typed (or clicked), then "Open".
  static void Choose(OpenFilesDialog* dialog, const QString& name) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    dialog->accept();
  }
  QString Track(int n) const { return cue + QStringLiteral("/Track0%1.cda").arg(n); }
  // The dialog shown, the image chosen in it: the folder of its tracks is shown.
  QString OpenImageInDialog() {
    OpenFilesDialog* dialog = Dialog();
    dialog->show();
    dialog->setDirectory(home.path());
    Choose(dialog, "album.cue");
    EXPECT_TRUE(WaitUntil([&] { return dialog->directory().dirName() == "album.cue"; }));
    EXPECT_TRUE(dialog->isVisible());  // the image was not added as a file
    return dialog->directory().absolutePath();
  }

  QString cue = home.file("album.cue");
  std::vector<std::vector<int16_t>> tracks;
};

TEST_F(AudioCdTest, AnImageOpensInTheDialogAsAFolderOfItsTracks) {
  // What a program killed before it could clean up left (no process has this number).
  const QString stale = RuntimeFolder() + "/orve-4194305-cd-1";
  ASSERT_TRUE(QDir().mkpath(stale + "/Audio CD/album.cue"));
  Start();
  OpenFilesDialog* dialog = Dialog();
  EXPECT_FALSE(QFileInfo::exists(stale));
  // The place is in the sidebar, under the name users know.
  const QString place = dialog->Shelf()->Place();
  ASSERT_FALSE(place.isEmpty());
  EXPECT_TRUE(dialog->sidebarUrls().contains(QUrl::fromLocalFile(place)));
  EXPECT_EQ(QFileInfo(place).fileName(), "Audio CD");

  const QString folder = OpenImageInDialog();
  EXPECT_EQ(QFileInfo(folder).path(), place);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"Track01.cda", "Track02.cda", "Track03.cda"}));
  // A track chosen there comes in as its own path, with kind "1".
  Choose(dialog, "Track02.cda");
  WaitAdded();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(engine->Paths, QStringList({Track(2)}));
  EXPECT_EQ(engine->Kinds, QStringList({"1"}));
  EXPECT_EQ(engine->Titles, QStringList({"Track02"}));
  EXPECT_EQ(engine->PlayState, kNothingLoaded);  // nothing starts

  // Several at once, in the dialog's order; a file that is not the shelf's stays as it is.
  const QString copied = home.write("Track01.cda", "RIFF");
  emit dialog->filesSelected({folder + "/Track03.cda", folder + "/Track01.cda", copied});
  WaitAdded();
  EXPECT_EQ(engine->Paths, QStringList({Track(2), Track(3), Track(1), copied}));
  EXPECT_EQ(engine->Durations, QStringList({"2", "1", "2", "0"}));

  // The place goes with the program; the music base has no "TrackNN" of every disc.
  End();
  EXPECT_FALSE(QFileInfo::exists(place));
  EXPECT_FALSE(ReadAll(home.file("base.dbm")).contains("Track0"));
}

TEST_F(AudioCdTest, AnImageThatIsNoDiscSaysWhyAndTheDialogStays) {
  Start();
  const QString bad = home.write("bad.cue", "FILE \"none.bin\" BINARY\n  TRACK 01 AUDIO\n");
  OpenFilesDialog* dialog = Dialog();
  dialog->show();
  dialog->setDirectory(home.path());
  NextMessageBox box;
  Choose(dialog, "bad.cue");
  ASSERT_TRUE(WaitUntil([&] { return !box.text.isEmpty(); }));
  EXPECT_EQ(box.text, "Образ диска «bad.cue» не открывается как аудио-CD:\n"
                      "образ не читается, или рядом нет его файла .bin с тем же именем");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->directory().absolutePath(), home.path());
  EXPECT_TRUE(engine->Paths.isEmpty());
  dialog->reject();
}

TEST_F(AudioCdTest, TracksPlayInOrderAndStayInThePlaylistWhileTheirImageIsThere) {
  const QString gone = home.file("gone.cue/Track01.cda");
  home.write("Default.pld", (QStringList({Track(1), gone, Track(2), Track(3)}).join("\r\n") + "\r\n").toUtf8());
  Start();
  EXPECT_EQ(engine->Paths, QStringList({Track(1), Track(2), Track(3)}));
  EXPECT_EQ(engine->Kinds, QStringList({"1", "1", "1"}));
  app.State().RepeatMode = RepeatModes::All;
  QList<int> started;
  QObject::connect(pls, &PlaylistWindow::StartEntryRequested, pls, [&] { started.append(pls->SelectedIndex()); });
  StartRow(0);
  EXPECT_EQ(engine->PlayState, kPlaying);
  // Opened as it starts to play, off the UI thread: its length and the seek bar's follow.
  EXPECT_EQ_SOON(engine->Length(), 2, 10000);
  EXPECT_EQ_SOON(mainUi().seekBar->maximum(), 2, 10000);
  // One after another (2 s, 1.5 s and 1 s), and round again.
  ASSERT_TRUE(WaitUntil([&] { return started.size() >= 4; }, 60000));
  EXPECT_EQ(started.mid(0, 4), QList<int>({0, 1, 2, 0}));
  End();
  // Saved as they came; the entry of the image that was gone is not.
  EXPECT_EQ(QString::fromUtf8(ReadAll(home.file("Default.pld"))),
            QStringList({Track(1), Track(2), Track(3)}).join("\r\n") + "\r\n");
}

// The left channel of the float stereo WAV the wav: output writes.
std::vector<float> CapturedLeft(const QString& fileName) {
  const QByteArray bytes = ReadAll(fileName);
  std::vector<float> left;
  const qsizetype data = bytes.indexOf("data");
  for (qsizetype at = data < 0 ? bytes.size() : data + 8; at + 8 <= bytes.size(); at += 8) {
    left.push_back(qFromLittleEndian<float>(bytes.constData() + at));
  }
  return left;
}

// Round the disc with repeat-all on: each track follows the one before from
// the very next frame, as the disc holds them, and round again.
TEST_F(AudioCdTest, TracksFollowEachOtherWithoutAGap) {
  const QString capture = home.file("capture.wav");
  qputenv("ORVE_AUDIO_OUTPUT", ("wav:" + capture).toUtf8());
  home.write("Default.pld", (QStringList({Track(1), Track(2), Track(3)}).join("\r\n") + "\r\n").toUtf8());
  Start();
  app.State().RepeatMode = RepeatModes::All;
  QList<int> started;
  QObject::connect(pls, &PlaylistWindow::StartEntryRequested, pls, [&] { started.append(pls->SelectedIndex()); });
  StartRow(0);
  ASSERT_TRUE(WaitUntil([&] { return started.size() >= 4; }, 60000));
  EXPECT_EQ(started.mid(0, 4), QList<int>({0, 1, 2, 0}));
  EXPECT_TRUE(engine->OpenedAhead());
  End();

  const std::vector<float> left = CapturedLeft(capture);
  size_t first = 0;
  while (first < left.size() && left[first] == 0.0f) ++first;
  std::vector<float> expected;
  for (const auto& t : tracks) {
    for (size_t i = 0; i < t.size(); i += 2) expected.push_back(t[i] / 32768.0f);
  }
  ASSERT_GE(left.size(), first + expected.size());
  // A gap is a run of frames of nothing; the tones never give two in a row.
  size_t longestSilence = 0;
  for (size_t i = first, run = 0; i < first + expected.size(); ++i) {
    run = left[i] == 0.0f ? run + 1 : 0;
    longestSilence = std::max(longestSilence, run);
  }
  EXPECT_LE(longestSilence, 1u);
  float worst = 0.0f;
  for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(left[first + i] - expected[i]));
  EXPECT_LE(worst, 2.0f / 32768.0f);  // the samples of the disc, through the equalizer at 0 dB
}

// A track the disc does not have (the disc changed since it was added) says
// "Ошибка" where the bit rate stands, as a file that does not open, and is
// passed over.
TEST_F(AudioCdTest, ATrackThatIsNotOnTheDiscFailsAndIsPassedOver) {
  home.write("Default.pld", (QStringList({cue + "/Track04.cda", Track(3)}).join("\r\n") + "\r\n").toUtf8());
  Start();
  ASSERT_EQ(engine->Paths.size(), 2);
  app.State().RepeatMode = RepeatModes::All;
  QList<int> started;
  QObject::connect(pls, &PlaylistWindow::StartEntryRequested, pls, [&] { started.append(pls->SelectedIndex()); });
  StartRow(0);
  ASSERT_TRUE(WaitUntil([&] { return started.size() >= 2; }, 30000));
  EXPECT_EQ(started.mid(0, 2), QList<int>({0, 1}));
  // Nothing on the disc opens: one round, then it stops.
  pls->ClearPlaylist();
  Add({cue + "/Track04.cda", cue + "/Track05.cda"});
  started.clear();
  StartRow(0);
  EXPECT_EQ_SOON(mainUi().bitRateLabel->text(), QString("Ошибка"), 10000);
  EXPECT_EQ_SOON(engine->PlayState, kStopped, 10000);
  QTest::qWait(500);
  EXPECT_EQ(started, QList<int>({0, 1}));
}

// One drive reads one track well: converting a track while another plays
// stops it, and the converted entry starts when its file is whole.
TEST_F(AudioCdTest, ATrackConvertedWhileATrackPlaysStartsWhenItsFileIsWhole) {
  const QString dest = home.path() + "/out/";
  QDir().mkpath(dest);
  home.write("config.ini", ("[folder]\r\ncount=0\r\n0=" + dest + "\r\n").toUtf8());
  home.write("Default.pld", (QStringList({Track(1), Track(2)}).join("\r\n") + "\r\n").toUtf8());
  Start();
  pls->show();
  StartRow(0);
  ASSERT_EQ(engine->PlayState, kPlaying);
  pls->SelectIndex(1);
  plsUi().folderSlots[static_cast<size_t>(ConvertFormat::kWave)][0]->trigger();
  EXPECT_EQ(engine->PlayState, kStopped);
  ASSERT_TRUE(WaitUntil([&] { return pls->Conversions().empty(); }, 60000));
  QCoreApplication::processEvents();
  EXPECT_EQ(engine->CurrentIndex, 1);
  EXPECT_EQ(engine->PlayState, kPlaying);
  // The file holds the image's samples, bit for bit.
  const QByteArray wav = ReadAll(dest + "Track02.wav");
  ASSERT_EQ(wav.size(), 44 + static_cast<qsizetype>(tracks[1].size() * 2));
  EXPECT_EQ(wav.mid(44), QByteArray(reinterpret_cast<const char*>(tracks[1].data()),
                                    static_cast<qsizetype>(tracks[1].size() * 2)));
}

TEST_F(AudioCdTest, ATrackConvertsToMp3) {
  const QString dest = home.path() + "/out/";
  QDir().mkpath(dest);
  home.write("config.ini", ("[folder]\r\ncount=0\r\n0=" + dest + "\r\n").toUtf8());
  home.write("Default.pld", (Track(3) + "\r\n").toUtf8());
  Start();
  pls->SelectIndex(0);
  plsUi().folderSlots[static_cast<size_t>(ConvertFormat::kMp3)][0]->trigger();
  ASSERT_TRUE(WaitUntil([&] { return pls->Conversions().empty(); }, 60000));
  const audio::FileMeasure mp3 = audio::MeasureFile(QFile::encodeName(dest + "Track03.mp3").toStdString());
  ASSERT_TRUE(mp3.opened);
  EXPECT_NEAR(mp3.seconds, 1.0, 0.03);  // the track's second, give or take the encoder's frames
}

TEST_F(AudioCdTest, AFileConvertedWhileATrackPlaysLeavesItPlaying) {
  const QString dest = home.path() + "/out/";
  QDir().mkpath(dest);
  home.write("config.ini", ("[folder]\r\ncount=0\r\n0=" + dest + "\r\n").toUtf8());
  home.write("Default.pld", (QStringList({Track(1), kFixtures + "cbr.mp3"}).join("\r\n") + "\r\n").toUtf8());
  Start();
  StartRow(0);
  pls->SelectIndex(1);
  plsUi().folderSlots[static_cast<size_t>(ConvertFormat::kWave)][0]->trigger();
  EXPECT_EQ(engine->PlayState, kPlaying);
  ASSERT_TRUE(WaitUntil([&] { return pls->Conversions().empty(); }, 60000));
  EXPECT_EQ(engine->CurrentIndex, 0);
  EXPECT_TRUE(QFileInfo::exists(dest + "cbr.wav"));
}

}  // namespace
}  // namespace orve::test
