// The shared key table in the main window (on its seek bar) and in the
// equalizer window (on its sliders), in every play state.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "app/Application.h"
#include "app/Startup.h"
#include "app/MainWindow.h"
#include "equalizer/EqualizerWindow.h"
#include "playlist/PlaylistWindow.h"
#include "settings/window/SettingsWindow.h"
#include "support/TempDir.h"
#include "widgets/ClickLabel.h"
#include "widgets/GlassButton.h"
#include "widgets/GradientBackground.h"
#include "widgets/MarkupListBox.h"
#include "widgets/TitleStrip.h"
#include "widgets/TrackBar.h"

namespace orve {
namespace {

// A silent WAV of `seconds` (8 kHz mono 16-bit): long enough for 5-second seeks.
QByteArray SilentWav(int seconds) {
  // Byte count of the samples: 8000 samples a second times 2 bytes each, so SilentWav(20) carries
  // 320000 bytes of data.
  const quint32 data = 8000u * 2u * static_cast<quint32>(seconds);
  QByteArray wav;
  // Both helpers append little-endian, lowest byte first: u32(16000) adds 0x80, 0x3E, 0x00, 0x00.
  auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF)); };
  auto u16 = [&](quint16 v) { wav.append(char(v & 0xFF)); wav.append(char(v >> 8)); };
  // The RIFF size counts everything after its own 8 bytes, so 36 header bytes plus the data. The
  // fmt chunk is 16 bytes: PCM (format 1), 1 channel, 8000 Hz, 16000 bytes a second (8000 × 2), a
  // block of 2 bytes and 16 bits.
  wav += "RIFF"; u32(36 + data); wav += "WAVEfmt "; u32(16); u16(1); u16(1); u32(8000); u32(16000); u16(2); u16(16);
  wav += "data"; u32(data);
  // Zero-valued 16-bit samples are silence, so the file stays silent for its whole length.
  wav.append(QByteArray(static_cast<qsizetype>(data), '\0'));
  return wav;
}

// Starts the whole program before each test and reaches the three windows through their test
// controls.
class KeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ORVE_HOME is set before Startup so that this run uses the test's own temporary folder, which
    // is also where Load writes its WAV.
    qputenv("ORVE_HOME", home.path().toUtf8());
    // The Application instance outlives each test, so the shared state is reset first to keep one
    // test's toggles and engine out of the next.
    app.State() = AppState();
    ASSERT_TRUE(Startup(app, {}));
    main = app.Windows().main;
    eq = app.Windows().equalizer;
    pls = app.Windows().playlist;
  }
  MainWindow::Controls mainUi() const { return main->ControlsForTest(); }
  PlaylistWindow::Controls plsUi() const { return pls->ControlsForTest(); }
  EqualizerWindow::Controls eqUi() const { return eq->ControlsForTest(); }
  // The controls that carry the key table in the three windows.
  QList<QWidget*> Targets() const { return {mainUi().seekBar, eqUi().bands[0], plsUi().entryList}; }
  // Pairs with the Startup in SetUp and runs even when a test's expectations fail.
  void TearDown() override { Shutdown(app); }
  // Opens a 20-second file as entry 0, in `state`.
  void Load(quint8 state, const char* kind = "1") {
    // Load fills the engine's parallel lists directly with one entry. Paths, Titles, Durations and
    // Kinds each hold one element before OpenEntry(0).
    TCore& engine = *app.State().Engine;
    const QString path = home.write("long.wav", SilentWav(20));
    engine.Paths = {path};
    engine.Titles = {"long"};
    engine.Durations = {"20"};
    engine.Kinds = {kind};
    engine.CurrentIndex = 0;
    engine.OpenEntry(0);
    // The seek bar's maximum follows the opened length, 20 for this file, and falls back to 0
    // where the length is not positive.
    mainUi().seekBar->setMaximum(engine.Length() > 0 ? engine.Length() : 0);
    // Paused and stopped are reached by playing first, which relies on both states comparing at or
    // above kPlaying.
    if (state >= kPlaying) engine.Play();
    if (state == kPaused) engine.Pause();
    if (state == kStopped) engine.Stop();
  }
  void Key(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
  }
  Application& app = *Application::Instance();
  test::TempDir home;
  MainWindow* main = nullptr;
  EqualizerWindow* eq = nullptr;
  PlaylistWindow* pls = nullptr;
};

TEST_F(KeysTest, SpacePlaysAndPausesInEveryState) {
  struct Case {
    quint8 from;
    quint8 to;
  };
  for (const Case c : {Case{kOpened, kPlaying}, Case{kPlaying, kPaused}, Case{kPaused, kPlaying},
                       Case{kStopped, kPlaying}}) {
    for (QWidget* target : Targets()) {
      // Load runs again for every target, so each key press starts from the case's state and not
      // from what the previous press left.
      Load(c.from);
      Key(target, Qt::Key_Space);
      EXPECT_EQ(app.State().Engine->PlayState, c.to) << int(c.from);
    }
  }
  // Shutdown and Init leave the engine with nothing loaded, the one state the cases above do not
  // cover.
  app.State().Engine->Shutdown();
  app.State().Engine->Init(app.State().AppDir);
  Key(mainUi().seekBar, Qt::Key_Space);  // nothing loaded: nothing happens
  EXPECT_EQ(app.State().Engine->PlayState, kNothingLoaded);
}

TEST_F(KeysTest, FiveSecondSeeksAndTheirGuards) {
  struct Case {
    quint8 state;
    const char* kind;
    int from;
    int key;
    int to;
  };
  // With the 20-second file, 17 + 5 = 22 is held at 20, 4 − 5 = −1 is held at 0, and MediaPrevious
  // steps back 5 from a stop; in kOpened the bar does not move.
  const Case cases[] = {
      {kPaused, "1", 17, Qt::Key_Right, 20},       // 3 s left: to the end
      {kPaused, "1", 10, Qt::Key_Right, 15},
      {kPaused, "1", 4, Qt::Key_Left, 0},
      {kPaused, "1", 6, Qt::Key_Left, 1},
      {kStopped, "1", 10, Qt::Key_MediaPrevious, 5},
      {kOpened, "1", 10, Qt::Key_Right, 10},       // before the first play: nothing
  };
  for (const auto& c : cases) {
    // The equalizer and the playlist swallow the key: only the seek happens.
    for (QWidget* target : {static_cast<QWidget*>(eqUi().volumeSlider), static_cast<QWidget*>(plsUi().entryList)}) {
      Load(c.state, c.kind);
      mainUi().seekBar->setValue(c.from);
      Key(target, c.key);
      EXPECT_EQ(mainUi().seekBar->value(), c.to) << c.from << " key " << c.key;
      // The engine's position is checked only for cases that reached play; in kOpened only the
      // seek bar is expected to stay put.
      if (c.state != kOpened) {
        EXPECT_EQ(app.State().Engine->Position(), c.to) << c.from;
      }
      // A key seek leaves the drag flag unset, while a mouse press on the bar sets it until
      // release.
      EXPECT_FALSE(app.State().SeekDragging);
    }
  }
}

TEST_F(KeysTest, NoSeekOnAStream) {
  Load(kPlaying, "4");
  // A zero maximum leaves nowhere to seek, so the right arrow must leave the bar at 0.
  mainUi().seekBar->setMaximum(0);
  Key(eqUi().bands[3], Qt::Key_Right);
  EXPECT_EQ(mainUi().seekBar->value(), 0);
}

TEST_F(KeysTest, VolumeKeysStepTheEqualizersVolume) {
  eqUi().volumeSlider->setValue(100);
  Key(eqUi().bands[0], Qt::Key_Plus, Qt::KeypadModifier);  // at 100 it stays, yet is applied
  EXPECT_EQ(eqUi().volumeSlider->value(), 100);
  // Clearing the label first shows that the keypad plus rewrites it even though the volume cannot
  // rise past 100.
  mainUi().volumeLabel->setText("");
  Key(mainUi().seekBar, Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(mainUi().volumeLabel->text(), "Грм:100%");
  Key(mainUi().seekBar, Qt::Key_Minus, Qt::KeypadModifier);
  // Keypad minus and the volume-down key each take one step of 1, so 100 goes to 99 and then to
  // 98.
  Key(eqUi().effectSwitches[0], Qt::Key_VolumeDown);
  EXPECT_EQ(eqUi().volumeSlider->value(), 98);
  EXPECT_EQ(mainUi().volumeLabel->text(), "Грм:98%");
  Key(mainUi().seekBar, Qt::Key_Minus);  // the minus of the main keyboard is not the key
  EXPECT_EQ(eqUi().volumeSlider->value(), 98);
}

TEST_F(KeysTest, InsertOpensTheOpenDialogInEveryWindow) {
  for (QWidget* target : Targets()) {
    Key(target, Qt::Key_Insert);
    EXPECT_TRUE(mainUi().openFilesDialog->isVisible());
    mainUi().openFilesDialog->reject();
    Key(target, Qt::Key_Insert, Qt::ShiftModifier);  // the music base's key: no dialog
    EXPECT_FALSE(mainUi().openFilesDialog->isVisible());
  }
}

TEST_F(KeysTest, F2OpensTheSettingsWindowInEveryWindow) {
  for (QWidget* target : Targets()) {
    Key(target, Qt::Key_F2);
    EXPECT_TRUE(app.Windows().settings.Get()->isVisible());
    app.Windows().settings.Get()->Cancel();
  }
}

TEST_F(KeysTest, TheEqualizerSwallowsEveryKey) {
  TrackBar* band = eqUi().bands[5];
  const int before = band->value();
  // Up and PageUp would move a plain slider; the band's value staying put shows that the equalizer
  // window takes them first.
  Key(band, Qt::Key_Up);
  Key(band, Qt::Key_PageUp);
  EXPECT_EQ(band->value(), before);
}

}  // namespace
}  // namespace orve
