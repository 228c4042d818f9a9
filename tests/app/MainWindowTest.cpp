// The main window under the offscreen platform: start-up from a prepared
// config.ini, its commands, the seek bar, colour schemes, and what is
// written at the end.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>
#include <csignal>
#include <functional>
#include <optional>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include "app/AboutWindow.h"
#include "app/Application.h"
#include "app/Startup.h"
#include "app/MainWindow.h"
#include "appearance/ColourSchemeWindow.h"
#include "appearance/TransparencyWindow.h"
#include "equalizer/EqualizerWindow.h"
#include "library/MusicBaseWindow.h"
#include "library/RadioBaseWindow.h"
#include "playlist/InfoWindow.h"
#include "playlist/PlaylistWindow.h"
#include "playlist/SearchWindow.h"
#include "playlist/UrlWindow.h"
#include "settings/IniFile.h"
#include "settings/window/SettingsWindow.h"
#include "support/TempDir.h"
#include "support/Wait.h"
#include "widgets/ClickLabel.h"
#include "widgets/GlassButton.h"
#include "widgets/GradientBackground.h"
#include "widgets/MarkupListBox.h"
#include "widgets/TitleStrip.h"
#include "widgets/TrackBar.h"

namespace orve {
namespace {

// ORVE_FIXTURES_DIR is a string-literal macro joined at compile time; the trailing slash lets a
// bare file name be appended.
const QString kFixtures = QStringLiteral(ORVE_FIXTURES_DIR "/audio/");

// Starts the program only when a test calls Start. A test can therefore write config.ini first and
// run several starts in a row through End and Start.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both variables are set before any Start in the test, so every start-up within it sees the
    // temporary home and the "null" audio output.
    qputenv("ORVE_HOME", home.path().toUtf8());
    qputenv("ORVE_AUDIO_OUTPUT", "null");
  }
  void TearDown() override {
    // Only a run that is still open is shut down here, so a test that ended with End is not shut
    // down twice.
    if (started) Shutdown(app);
  }
  void Start(const QByteArray& config = {}) {
    // An empty config leaves config.ini as it is, so a later Start without one sees what the
    // previous End wrote. A non-empty config replaces the whole file.
    if (!config.isEmpty()) home.write("config.ini", config);
    // Resetting AppState makes each Start behave as a new run even though the Application instance
    // is shared.
    app.State() = AppState();  // a fresh run
    ASSERT_TRUE(Startup(app, {}));
    started = true;
    main = app.Windows().main;
  }
  void End() {
    Shutdown(app);
    started = false;
  }
  MainWindow::Controls mainUi() const { return main->ControlsForTest(); }
  QColor Theme(ColourRole role) const { return app.State().Scheme.Colour(role); }
  QColor TextColour(QLabel* label) const { return label->palette().color(QPalette::WindowText); }
  // AddEntry appends, so the entry just added is always the last one, at Paths.size() − 1.
  void LoadFixture(const char* name = "sine_s16.wav") {
    TCore& engine = *app.State().Engine;
    ASSERT_TRUE(engine.AddEntry(kFixtures + name));
    engine.OpenEntry(engine.Paths.size() - 1);
  }

  Application& app = *Application::Instance();
  test::TempDir home;
  MainWindow* main = nullptr;
  bool started = false;
};

TEST_F(MainWindowTest, LayoutAndCaptions) {
  Start();
  // The window is a fixed 304×150, with the seek bar across the full width at y 131, 16 pixels
  // high.
  EXPECT_EQ(main->size(), QSize(304, 150));
  EXPECT_TRUE(main->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(mainUi().titleCaption->text(), " ORVE 1.9");
  EXPECT_EQ(mainUi().timeLabel->text(), "0:00/0:00");
  EXPECT_EQ(mainUi().repeatButton->text(), "ПовВык");
  EXPECT_EQ(mainUi().equalizerButton->text(), "ЭквВык");
  EXPECT_EQ(mainUi().playlistButton->text(), "Пл Вык");
  EXPECT_EQ(mainUi().dynamicAddButton->text(), "ДД Вык");
  EXPECT_EQ(mainUi().playButton->geometry(), QRect(3, 19, 25, 15));
  EXPECT_EQ(mainUi().seekBar->geometry(), QRect(0, 131, 304, 16));
  EXPECT_EQ(mainUi().displayPanel->geometry(), QRect(34, 19, 215, 106));
  // With nothing loaded, the seek bar's maximum is 1.
  EXPECT_EQ(mainUi().seekBar->maximum(), 1);
  QStringList items;
  // Separators are skipped in the main menu, but the add menu's loop takes every action, so a
  // separator there would fail the comparison.
  for (QAction* a : mainUi().mainMenu->actions()) {
    if (!a->isSeparator()) items.append(a->text());
  }
  EXPECT_EQ(items, QStringList({"Добавить", "Настройки", "Транспарантность", "База I-net радио", "Музыкальная база",
                                "Цветовая схема", "Автор", "Выход"}));
  items.clear();
  for (QAction* a : mainUi().addMenu->actions()) items.append(a->text());
  EXPECT_EQ(items, QStringList({"Файл(ы)", "Плейлист", "URL"}));
}

TEST_F(MainWindowTest, RepeatCyclesThroughItsCaptions) {
  Start();
  // Repeat cycles off → all → track → off. Starting from off, five clicks give all, track, off,
  // all, track, so the state ends on Track.
  const QStringList expected{"ПовВсё", "ПовТрк", "ПовВык", "ПовВсё", "ПовТрк"};
  for (int i = 0; i < 5; ++i) {
    // Even clicks go to the button and odd ones to the label, so both paths are checked against
    // the same cycle.
    if (i % 2 == 0) {
      QTest::mouseClick(mainUi().repeatButton, Qt::LeftButton);
    } else {
      QTest::mouseClick(mainUi().repeatLabel, Qt::LeftButton);  // the label does the same
    }
    EXPECT_EQ(mainUi().repeatButton->text(), expected[i]);
    EXPECT_EQ(mainUi().repeatLabel->text(), expected[i]);
  }
  EXPECT_EQ(app.State().RepeatMode, RepeatModes::Track);
}

TEST_F(MainWindowTest, TogglesChangeCaptionsFlagsAndLabelColours) {
  Start();
  // The spy counts emissions: one for the button click and one for the label click, two in all.
  QSignalSpy playlist(main, &MainWindow::PlaylistToggled);
  QTest::mouseClick(mainUi().playlistButton, Qt::LeftButton);
  EXPECT_EQ(mainUi().playlistButton->text(), "Пл Вкл");
  EXPECT_TRUE(app.State().PlaylistShown);
  EXPECT_EQ(TextColour(mainUi().playlistLabel), Theme(ColourRole::Highlight));
  QTest::mouseClick(mainUi().playlistLabel, Qt::LeftButton);
  EXPECT_EQ(mainUi().playlistButton->text(), "Пл Вык");
  EXPECT_FALSE(app.State().PlaylistShown);
  EXPECT_EQ(TextColour(mainUi().playlistLabel), Theme(ColourRole::Panel));
  EXPECT_EQ(playlist.size(), 2);

  // The equalizer is toggled here through its label only; its button is clicked in the equalizer
  // window test.
  QTest::mouseClick(mainUi().equalizerLabel, Qt::LeftButton);
  EXPECT_EQ(mainUi().equalizerButton->text(), "ЭквВкл");
  EXPECT_TRUE(app.State().EqualizerShown);
  EXPECT_EQ(TextColour(mainUi().equalizerLabel), Theme(ColourRole::Highlight));

  QTest::mouseClick(mainUi().dynamicAddButton, Qt::LeftButton);
  EXPECT_EQ(mainUi().dynamicAddButton->text(), "ДД Вкл");
  EXPECT_TRUE(app.State().DynamicAdd);
  EXPECT_EQ(TextColour(mainUi().dynamicAddLabel), Theme(ColourRole::Highlight));
  QTest::mouseClick(mainUi().dynamicAddLabel, Qt::LeftButton);
  EXPECT_EQ(mainUi().dynamicAddButton->text(), "ДД Вык");
  EXPECT_EQ(TextColour(mainUi().dynamicAddLabel), Theme(ColourRole::Panel));
}

TEST_F(MainWindowTest, TransportButtonsInEveryPlayState) {
  Start();
  TCore& engine = *app.State().Engine;
  struct Case {
    quint8 from;
    // A pointer to member picks which button a case clicks, so one loop drives play, pause and
    // stop.
    GlassButton* MainWindow::Controls::*button;
    quint8 to;
  };
  const Case cases[] = {
      {kNothingLoaded, &MainWindow::Controls::playButton, kNothingLoaded},
      {kNothingLoaded, &MainWindow::Controls::stopButton, kNothingLoaded},
      {kOpened, &MainWindow::Controls::playButton, kPlaying},
      {kOpened, &MainWindow::Controls::pauseButton, kOpened},
      {kPlaying, &MainWindow::Controls::playButton, kPlaying},
      {kPlaying, &MainWindow::Controls::pauseButton, kPaused},
      {kPaused, &MainWindow::Controls::playButton, kPlaying},
      {kPaused, &MainWindow::Controls::stopButton, kStopped},
      {kStopped, &MainWindow::Controls::playButton, kPlaying},
      {kStopped, &MainWindow::Controls::pauseButton, kStopped},
  };
  for (const auto& c : cases) {
    // The engine is reset for every case. CurrentIndex −1 makes kNothingLoaded the starting state
    // unless a fixture is loaded.
    engine.Shutdown();
    engine.Init(app.State().AppDir);
    engine.CurrentIndex = -1;
    if (c.from != kNothingLoaded) LoadFixture();
    if (c.from == kPlaying || c.from == kPaused) engine.Play();
    if (c.from == kPaused) engine.Pause();
    if (c.from == kStopped) engine.Stop();
    // ASSERT stops the test when the setup did not reach the case's starting state, since the
    // click's result would then say nothing.
    ASSERT_EQ(engine.PlayState, c.from);
    // mainUi() returns a Controls value, and .* reads the chosen button out of it.
    QTest::mouseClick(mainUi().*c.button, Qt::LeftButton);
    EXPECT_EQ(engine.PlayState, c.to) << int(c.from);
    // The button of the transport state carries the highlight, the others the caption colour
    // (states 0 and 1 recolour nothing).
    if (engine.PlayState < kPlaying) continue;
    EXPECT_EQ(mainUi().playButton->FontColour(), Theme(engine.PlayState == kPlaying ? ColourRole::Highlight : ColourRole::ButtonText)) << int(c.from);
    EXPECT_EQ(mainUi().pauseButton->FontColour(), Theme(engine.PlayState == kPaused ? ColourRole::Highlight : ColourRole::ButtonText)) << int(c.from);
    EXPECT_EQ(mainUi().stopButton->FontColour(), Theme(engine.PlayState == kStopped ? ColourRole::Highlight : ColourRole::ButtonText)) << int(c.from);
  }
}

TEST_F(MainWindowTest, SeekBarMapsClicksAndSeeksOnRelease) {
  Start();
  TrackBar* bar = mainUi().seekBar;
  struct Case {
    int maximum;
    int x;
    int position;
  };
  // W is the bar's width, 304. With maximum 300, x 152 gives 152 × 300 / 304 = 150. With maximum
  // 1000, x 100 gives 100 × 1000 / 304 = 328.9, rounded to 329.
  const Case cases[] = {
      {300, 0, 0},    {300, 152, 150},  {300, 303, 299},  // Max < W: x / (W / Max)
      {1000, 0, 0},   {1000, 152, 500}, {1000, 100, 329},  // Max >= W: x * (Max / W)
      {0, 150, 0},                                           // a stream: no division by zero
  };
  for (const auto& c : cases) {
    bar->setMaximum(c.maximum);
    bar->setValue(0);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(c.x, 8));
    // The press sets the drag flag and the highlight colour. The release clears both and sets the
    // value, so the seek happens only at release.
    EXPECT_TRUE(app.State().SeekDragging);
    EXPECT_EQ(bar->TrackColour(), Theme(ColourRole::Highlight));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(c.x, 8));
    EXPECT_EQ(bar->value(), c.position) << c.maximum << " at " << c.x;
    EXPECT_FALSE(app.State().SeekDragging);
    EXPECT_EQ(bar->TrackColour(), Theme(ColourRole::LabelText));
  }
  // With a stream loaded the release seeks the channel.
  LoadFixture();
  bar->setMaximum(app.State().Engine->Length());
  // A click at the far right, x 303, is expected to land on the maximum; with a maximum of 2 that
  // is 303 × 2 / 304 = 1.99, rounded to 2, and the engine moves there too.
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(303, 8));
  EXPECT_EQ(bar->value(), 2);
  EXPECT_EQ(app.State().Engine->Position(), 2);
}

TEST_F(MainWindowTest, StartupRestoresWhatTheLastRunSaved) {
  // In this config, rpt=1 maps to RepeatModes::All, vol=40 reaches the volume label, and x and y
  // place the window.
  Start("[main]\r\ndinadd=1\r\nx=40\r\ny=30\r\nvis=1\r\ntrs=128\r\n[tech]\r\nrpt=1\r\nvol=40\r\n[vis]\r\nind=3\r\n");
  EXPECT_TRUE(app.State().DynamicAdd);
  EXPECT_EQ(mainUi().dynamicAddButton->text(), "ДД Вкл");
  EXPECT_EQ(TextColour(mainUi().dynamicAddLabel), Theme(ColourRole::Highlight));
  EXPECT_EQ(app.State().RepeatMode, RepeatModes::All);
  EXPECT_EQ(mainUi().repeatButton->text(), "ПовВсё");
  EXPECT_EQ(main->pos(), QPoint(40, 30));
  EXPECT_EQ(app.State().VisMode, 3);
  EXPECT_EQ(mainUi().playButton->CornerRadius(), 7);
  // After this restore the transport button is rounded to 7 while the close button keeps a radius
  // of 0.
  EXPECT_EQ(mainUi().closeButton->CornerRadius(), 0);
  EXPECT_EQ(mainUi().volumeLabel->text(), "Грм:40%");
  End();
  // Only known repeat values turn repeat on; 3 and a non-number both leave it off.
  for (const char* rpt : {"3", "x"}) {  // anything else leaves repeat off
    Start(QByteArray("[tech]\r\nrpt=") + rpt + "\r\n");
    EXPECT_EQ(mainUi().repeatButton->text(), "ПовВык") << rpt;
    End();
  }
}

TEST_F(MainWindowTest, ShutdownWritesTheStateOfTheRun) {
  Start("[cm]\r\nid=5\r\npos=7\r\n");
  main->move(12, 34);
  QTest::mouseClick(mainUi().repeatButton, Qt::LeftButton);   // repeat all
  QTest::mouseClick(mainUi().repeatButton, Qt::LeftButton);   // repeat track
  QTest::mouseClick(mainUi().dynamicAddButton, Qt::LeftButton);  // dynamic adding on
  QTest::mouseClick(mainUi().playlistButton, Qt::LeftButton);   // playlist shown
  app.State().VisMode = 2;
  End();
  IniFile config(home.file("config.ini"));
  // Two clicks from off land on track, which is stored as 2. The opacity, never changed in this
  // run, is written as 255.
  EXPECT_EQ(config.Read(config::tech::kRepeat), 2);
  EXPECT_TRUE(config.Read(config::main::kDynamicAdd));
  EXPECT_TRUE(config.Read(config::tech::kPlaylistShown));
  EXPECT_EQ(config.Read(config::main::kX), 12);
  EXPECT_EQ(config.Read(config::main::kY), 34);
  EXPECT_EQ(config.Read(config::vis::kMode), 2);
  EXPECT_EQ(config.Read(config::main::kOpacity), 255);
  EXPECT_EQ(config.Read(config::cm::kIndex), 5);  // resume off: the old values stay
  EXPECT_EQ(config.Read(config::cm::kPosition), 7);

  // This config replaces the file, so repeat is back to off and is written as 0. With status=1 in
  // [cm], the index is written as −1 with nothing loaded, and the position is taken from the seek
  // bar's value.
  Start("[cm]\r\nstatus=1\r\n");
  // The maximum is raised to 100 first so that 42 lies in the bar's range, which the idle maximum
  // of 1 does not allow.
  mainUi().seekBar->setMaximum(100);
  mainUi().seekBar->setValue(42);
  End();
  IniFile again(home.file("config.ini"));
  EXPECT_EQ(again.Read(config::cm::kIndex), -1);
  EXPECT_EQ(again.Read(config::cm::kPosition), 42);
  EXPECT_EQ(again.Read(config::tech::kRepeat), 0);
}

// Hidden in the tray the main window is not the last window to close:
// SIGTERM (like "Выход") must still end the event loop, so the whole
// shutdown runs.
TEST_F(MainWindowTest, AnExitWhileHiddenInTheTrayEndsTheEventLoop) {
  Start();
  main->hide();  // what "-" does where the desktop has a tray
  // The signal is raised while the loop runs. The loop is expected to end and Exiting to be set,
  // which shows that the full shutdown path ran.
  EXPECT_TRUE(test::LoopEndsAfter([] { ::raise(SIGTERM); }));
  EXPECT_TRUE(app.State().Exiting);
}

// Qt's own dialogs and buttons speak the program's language.
TEST_F(MainWindowTest, QtsOwnDialogsAreRussian) {
  Start();
  QFileDialog* dialog = mainUi().openFilesDialog;
  // The dialog is opened before its labels are read and rejected afterwards, so it does not stay
  // open for later tests.
  dialog->open();
  EXPECT_EQ(dialog->labelText(QFileDialog::Accept), "&Открыть");
  EXPECT_EQ(dialog->labelText(QFileDialog::Reject), "Отмена");
  EXPECT_EQ(dialog->labelText(QFileDialog::FileType), "Типы файлов:");
  dialog->reject();
}

TEST_F(MainWindowTest, ColourSchemeWindowPicksAndReloads) {
  Start();
  // A stray text file in Themes must not appear among the scheme names.
  home.write("Themes/readme.txt", "not a scheme");
  EXPECT_EQ(main->findChild<ColourSchemeWindow*>(), nullptr);  // made when first asked for
  emit main->ColourSchemeRequested();
  auto* schemes = main->findChild<ColourSchemeWindow*>();
  ASSERT_NE(schemes, nullptr);
  EXPECT_TRUE(schemes->isVisible());
  QStringList names;
  for (int i = 0; i < schemes->ControlsForTest().schemeList->count(); ++i) names.append(schemes->ControlsForTest().schemeList->item(i)->text());
  // The names come in alphabetical order, and the readme is not among them.
  EXPECT_EQ(names, QStringList({"blue", "contrast", "crimson", "emerald", "graphite"}));
  // The scheme in use is selected, each has its swatch, the window wears the
  // scheme and says how to apply one.
  QListWidget* list = schemes->ControlsForTest().schemeList;
  ASSERT_NE(list->currentItem(), nullptr);
  EXPECT_EQ(list->currentItem()->text(), "blue");
  for (int i = 0; i < list->count(); ++i) EXPECT_FALSE(list->item(i)->icon().isNull()) << i;
  EXPECT_EQ(schemes->palette().color(QPalette::Window), Theme(ColourRole::Window));
  EXPECT_EQ(list->palette().color(QPalette::Text), Theme(ColourRole::Highlight));
  EXPECT_EQ(list->palette().color(QPalette::Base), Theme(ColourRole::Panel));
  EXPECT_EQ(schemes->ControlsForTest().hint->text(), "Двойной щелчок или Enter — применить");
  // LogoTick is set to a non-zero value so that its reset to 0 after a scheme is applied can be
  // seen.
  app.State().LogoTick = 17;
  // Row 4 is graphite. Return applies it, hides the window and writes the name to config.ini at
  // once, before any shutdown.
  schemes->ControlsForTest().schemeList->setCurrentRow(4);
  QTest::keyClick(schemes->ControlsForTest().schemeList, Qt::Key_Return);
  EXPECT_FALSE(schemes->isVisible());
  EXPECT_EQ(IniFile(home.file("config.ini")).Read(config::themes::kName), "graphite");
  // The expected colours are loaded separately from the same home folder and compared with what
  // the program applied.
  const ColourScheme graphite = LoadTheme(home.path() + "/", "graphite");
  EXPECT_EQ(app.State().Scheme.ThemeColors, graphite.ThemeColors);
  EXPECT_EQ(main->palette().color(QPalette::Window), Theme(ColourRole::Window));
  EXPECT_EQ(mainUi().displayPanel->palette().color(QPalette::Window), Theme(ColourRole::Panel));
  EXPECT_EQ(mainUi().openFilesButton->FaceColour(), Theme(ColourRole::ButtonFace));
  EXPECT_EQ(mainUi().openFilesButton->GlowColour(), Theme(ColourRole::ButtonGlow));
  EXPECT_EQ(TextColour(mainUi().titleCaption), Theme(ColourRole::LabelText));
  EXPECT_EQ(mainUi().seekBar->ThumbColour(), Theme(ColourRole::Thumb));
  EXPECT_EQ(mainUi().bodyBackground->GradientEnd(), Theme(ColourRole::TitleStart));
  EXPECT_EQ(app.State().LogoTick, 0);
}

// The windows few sessions open are made on their first request, once, as
// children of the main window, and wear the scheme in use when they come.
TEST_F(MainWindowTest, RarelyUsedWindowsAreMadeWhenFirstAskedFor) {
  Start();
  WindowSet& w = app.Windows();
  PlaylistWindow* pls = w.playlist;
  const QString song = kFixtures + "cbr.mp3";
  const struct {
    const char* name;
    std::function<QWidget*()> made;
    std::function<void()> ask;
    std::optional<ColourRole> background;  // the scheme's colour it wears
  } cases[] = {
      {"about", [&] { return w.about.IfMade(); }, [&] { emit main->AboutRequested(); }, ColourRole::ButtonText},
      {"settings", [&] { return w.settings.IfMade(); }, [&] { emit main->SettingsRequested(); }, std::nullopt},
      {"music base", [&] { return w.musicBase.IfMade(); }, [&] { emit pls->MusicBaseRequested(); },
       ColourRole::Window},
      {"radio base", [&] { return w.radioBase.IfMade(); }, [&] { emit main->RadioBaseRequested(); },
       ColourRole::Window},
      {"url", [&] { return w.url.IfMade(); }, [&] { emit pls->UrlDialogRequested(); }, ColourRole::Window},
      {"info", [&] { return w.info.IfMade(); }, [&] { emit pls->InfoRequested(song); }, ColourRole::ButtonText},
      {"search", [&] { return w.search.IfMade(); }, [&] { emit pls->SearchRequested(); }, ColourRole::Window},
      {"schemes", [&] { return w.schemes.IfMade(); }, [&] { emit main->ColourSchemeRequested(); }, std::nullopt},
      {"transparency", [&] { return w.transparency.IfMade(); }, [&] { emit main->TransparencyRequested(); },
       std::nullopt},
  };
  // Before any request, IfMade returns null for every window.
  for (const auto& c : cases) EXPECT_EQ(c.made(), nullptr) << c.name;
  // The scheme changes before any window exists, so each one must take the scheme in use when it
  // is made, not the one from start-up.
  app.State().Scheme = LoadTheme(home.path() + "/", "graphite");
  app.ReloadTheme();
  // Each window is requested twice with a hide in between, and the second request must give back
  // the very same pointer.
  for (const auto& c : cases) {
    c.ask();
    QWidget* window = c.made();
    ASSERT_NE(window, nullptr) << c.name;
    EXPECT_TRUE(window->isVisible()) << c.name;
    EXPECT_EQ(window->parentWidget(), main) << c.name;
    // Windows whose background is not checked carry nullopt and skip this comparison.
    if (c.background) {
      EXPECT_EQ(window->palette().color(QPalette::Window), Theme(*c.background)) << c.name;
    }
    window->hide();
    c.ask();
    EXPECT_EQ(c.made(), window) << c.name;  // made once
    window->hide();
  }
}

// "Настройки" opens the settings window; what it applies reaches the other
// windows, and its folders caption the playlist's conversion slots.
TEST_F(MainWindowTest, TheSettingsWindowReachesTheOtherWindows) {
  // This config stores two folders, /srv/out/ and /, which fill the first two slots, and a proxy
  // that reaches the library before the settings window exists.
  home.write("config.ini", "[folder]\r\ncount=1\r\n0=/srv/out/\r\n1=/\r\n[proxy]\r\non=1\r\nhttp=10.2.2.2:3128\r\n");
  Start();
  // What the stored settings say holds from the start, before the window is made.
  EXPECT_EQ(app.Windows().settings.IfMade(), nullptr);
  EXPECT_EQ(app.State().DestFolder, "/srv/out/");
  EXPECT_EQ(app.State().Engine->Library()->Proxy(), "10.2.2.2:3128");
  const PlaylistWindow::Controls plsUi = app.Windows().playlist->ControlsForTest();
  const auto folderSlots = plsUi.folderSlots;
  // There is one format menu for each list of folder slots, titled in this order.
  const QStringList formats{"Wave", "Ogg", "Mp3", "Aac"};
  for (size_t f = 0; f < folderSlots.size(); ++f) {
    EXPECT_EQ(plsUi.convertFormatMenus[f]->title(), formats[static_cast<qsizetype>(f)]);
    EXPECT_EQ(folderSlots[f][0]->text(), "/srv/out/");
    EXPECT_EQ(folderSlots[f][1]->text(), "/");
    // Slots past the stored folders carry a default caption numbered from 1, so slot 2 reads "Path
    // 3".
    for (int i = 2; i < 10; ++i) EXPECT_EQ(folderSlots[f][static_cast<size_t>(i)]->text(), QString("Path %1").arg(i + 1));
    // Only the slots of configured folders can be chosen.
    for (size_t i = 0; i < folderSlots[f].size(); ++i) EXPECT_EQ(folderSlots[f][i]->isEnabled(), i < 2) << i;
  }
  QAction* item = nullptr;
  for (QAction* a : mainUi().mainMenu->actions()) {
    if (a->text() == "Настройки") item = a;
  }
  ASSERT_NE(item, nullptr);
  // Triggering the menu action takes the same path as a user's choice rather than a direct signal.
  item->trigger();
  SettingsWindow* settings = app.Windows().settings.IfMade();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->isVisible());
  EXPECT_TRUE(settings->ControlsForTest().proxyCheck->isChecked());
  // Apply sets the rounded-button radius of 7 in both windows at once. Cancel brings the radius
  // back to 0 and hides the settings window.
  settings->ControlsForTest().roundButtonsCheck->setChecked(true);
  settings->Apply();
  EXPECT_EQ(mainUi().playButton->CornerRadius(), 7);
  EXPECT_EQ(plsUi.addButton->CornerRadius(), 7);
  settings->Cancel();
  EXPECT_EQ(mainUi().playButton->CornerRadius(), 0);
  EXPECT_EQ(plsUi.addButton->CornerRadius(), 0);
  EXPECT_FALSE(settings->isVisible());
}

}  // namespace
}  // namespace orve

namespace orve {
namespace {

TEST_F(MainWindowTest, TheEqualizerWindowFollowsItsToggleAndReportsBack) {
  // status=1 under [eq] starts the equalizer shown, and vol=55 reaches the main window's volume
  // label.
  Start("[eq]\r\nstatus=1\r\n[tech]\r\nvol=55\r\n");
  EqualizerWindow* eq = app.Windows().equalizer;
  ASSERT_NE(eq, nullptr);
  EXPECT_TRUE(eq->isVisible());
  EXPECT_EQ(mainUi().equalizerButton->text(), "ЭквВкл");
  EXPECT_EQ(TextColour(mainUi().equalizerLabel), Theme(ColourRole::Highlight));
  EXPECT_EQ(mainUi().volumeLabel->text(), "Грм:55%");
  QTest::mouseClick(mainUi().equalizerButton, Qt::LeftButton);
  EXPECT_FALSE(eq->isVisible());
  QTest::mouseClick(mainUi().equalizerLabel, Qt::LeftButton);
  EXPECT_TRUE(eq->isVisible());
  // The equalizer's own close button reports back to the main window: its flag, caption and label
  // colour all turn off.
  QTest::mouseClick(eq->ControlsForTest().closeButton, Qt::LeftButton);  // its own "X"
  EXPECT_FALSE(eq->isVisible());
  EXPECT_FALSE(app.State().EqualizerShown);
  EXPECT_EQ(mainUi().equalizerButton->text(), "ЭквВык");
  EXPECT_EQ(TextColour(mainUi().equalizerLabel), Theme(ColourRole::Panel));
  // The equalizer's volume slider drives the main window's label. End then writes 40 to config and
  // stores the equalizer as hidden.
  eq->ControlsForTest().volumeSlider->setValue(40);
  EXPECT_EQ(mainUi().volumeLabel->text(), "Грм:40%");
  End();
  IniFile config(home.file("config.ini"));
  EXPECT_EQ(config.Read(config::tech::kVolume), 40);
  EXPECT_FALSE(config.Read(config::eq::kShown));
}

}  // namespace
}  // namespace orve
