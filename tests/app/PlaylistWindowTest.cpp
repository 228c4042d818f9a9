// The playlist window's commands on a running program: removing, clearing,
// deleting from disk, dragging, the list's keys, the context menu, drops
// and the playlist files.
#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QSignalSpy>

#include "PlaylistFixture.h"
#include "appearance/ColourSchemeWindow.h"
#include "playlist/InfoWindow.h"
#include "playlist/SearchWindow.h"
#include "playlist/UrlWindow.h"
#include "settings/LineFile.h"

namespace orve::test {
namespace {

// Adds three helpers to the shared playlist fixture. ThreeEntries builds a fresh three-entry list,
// Titles reads the engine's titles in list order, and Drag imitates a mouse drag inside the list's
// viewport.
class PlaylistWindowTest : public PlaylistFixture {
 protected:
  // Entries A, B, C (short silent files) with `current` started and then stopped.
  void ThreeEntries(int current = -1) {
    QFile::remove(home.file("Default.pld"));  // each run starts from an empty playlist
    // Start comes after the removal because Start loads Default.pld, as the Default.pld road below
    // relies on. Without the removal, a list saved at an earlier End would sit in front of A, B
    // and C.
    Start();
    pls->show();
    // The titles compared later are the file names without ".wav", so the rows read "A", "B" and
    // "C".
    Add({home.write("A.wav", SineWav(1, 0)), home.write("B.wav", SineWav(1, 0)), home.write("C.wav", SineWav(1, 0))});
    // With the default of -1 no row is started, and the engine's current index is left as the
    // additions set it.
    if (current >= 0) StartRow(current);
  }
  // Returns a copy of the engine's title list, so whole lists can be compared in one EXPECT_EQ.
  QStringList Titles() const { return engine->Titles; }
  // Presses on row `from`, then moves over each row in `over`, then releases. A row of -1 stands
  // for a point 5 pixels in and 2 pixels above the viewport's bottom edge, which lies below the
  // last entry when the window is tall enough.
  void Drag(int from, const QList<int>& over) {
    QTest::mousePress(plsUi().entryList->viewport(), Qt::LeftButton, {}, plsUi().entryList->ItemRect(from).center());
    for (int row : over) {
      const QPoint at = row < 0 ? QPoint(5, plsUi().entryList->viewport()->height() - 2)
                                : plsUi().entryList->ItemRect(row).center();
      // The event is built by hand so it carries Qt::LeftButton as the held button; the list then
      // treats each move as part of a drag in progress.
      QMouseEvent move(QEvent::MouseMove, at, plsUi().entryList->viewport()->mapToGlobal(at), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(plsUi().entryList->viewport(), &move);
    }
    // The release point is always row 0's centre. Only the moves decide the new order.
    QTest::mouseRelease(plsUi().entryList->viewport(), Qt::LeftButton, {}, plsUi().entryList->ItemRect(0).center());
  }
};

TEST_F(PlaylistWindowTest, RemovalKeepsTheCurrentEntryOrStepsBack) {
  // Removing A keeps B current (now index 0).
  ThreeEntries(1);
  // With B current at index 1, removing A shifts B to index 0. The current index follows it, and
  // playback goes on.
  pls->SelectIndex(0);
  pls->RemoveSelected();
  EXPECT_EQ(Titles(), QStringList({"B", "C"}));
  EXPECT_EQ(engine->CurrentIndex, 0);
  EXPECT_EQ(engine->PlayState, kPlaying);
  End();

  // Removing B itself stops playback, selects C and points at A, not drawn as current.
  ThreeEntries(1);
  pls->SelectIndex(1);
  pls->RemoveSelected();
  EXPECT_EQ(Titles(), QStringList({"A", "C"}));
  EXPECT_EQ(engine->PlayState, kStopped);
  EXPECT_EQ(pls->SelectedIndex(), 1);
  // After removing B, the current index falls back to A, the entry before it. Because playback
  // stopped, A is not drawn as current.
  EXPECT_EQ(engine->CurrentIndex, 0);
  EXPECT_FALSE(DrawnCurrent(0));
  EXPECT_EQ(mainUi().timeLabel->text(), "0:00/0:00");
  EXPECT_TRUE(mainUi().bitRateLabel->text().isEmpty());
  EXPECT_TRUE(app.State().NowTitle.isEmpty());
}

TEST_F(PlaylistWindowTest, RemovingTheOnlyEntryEmptiesEverything) {
  Start();
  Add({home.write("only.wav", SineWav(3, 0))});
  StartRow(0);
  pls->RemoveSelected();
  EXPECT_TRUE(engine->Paths.isEmpty());
  EXPECT_EQ(engine->CurrentIndex, -1);
  EXPECT_EQ(engine->PlayState, kNothingLoaded);
  EXPECT_EQ(engine->TotalSeconds, 0);
  EXPECT_EQ(plsUi().timeLabel->text(), "0:00/0:00");
  EXPECT_EQ(mainUi().timeLabel->text(), "0:00/0:00");
  // By now the list is empty and nothing is selected. The second call must change nothing and
  // leave the window consistent with the engine.
  pls->RemoveSelected();  // nothing selected: nothing happens
  EXPECT_TRUE(pls->Consistent());
}

// Clearing, removing the only entry and deleting the playing file from disk
// all leave nothing loaded; the engine says so, and no transport symbol
// stays lit.
TEST_F(PlaylistWindowTest, AnEntryThatGoesLeavesNoTransportSymbolLit) {
  // Each case builds its own program, and End at the bottom of the loop closes it, so no case sees
  // another's list.
  const struct {
    const char* name;
    std::function<void()> run;
  } cases[] = {
      {"clear", [&] { ThreeEntries(2); pls->ClearPlaylist(); }},
      {"the only entry",
       [&] {
         Start();
         Add({home.write("only.wav", SineWav(3, 0))});
         StartRow(0);
         pls->RemoveSelected();
       }},
      {"deleted from disk", [&] { ThreeEntries(2); pls->DeleteFromDisk(); }},
  };
  for (const auto& c : cases) {
    c.run();
    EXPECT_EQ(engine->PlayState, kNothingLoaded) << c.name;
    // The colour of an unlit symbol is read from the scheme on each pass, because each pass runs a
    // new program state.
    const QColor unlit = app.State().Scheme.Colour(ColourRole::ButtonText);
    for (GlassButton* b : {mainUi().playButton, mainUi().pauseButton, mainUi().stopButton}) {
      EXPECT_EQ(b->FontColour(), unlit) << c.name;
    }
    End();
  }
}

TEST_F(PlaylistWindowTest, StreamsFromTheUrlWindowLeaveNoCurrentEntry) {
  Start();
  pls->AddStream("http://127.0.0.1:9/a");
  pls->AddStream("http://127.0.0.1:9/b");
  EXPECT_EQ(engine->CurrentIndex, -1);
  // A stream's row shows its address as the title and 0:00 as its length, in the ordinary item
  // colour rather than the current one.
  EXPECT_EQ(pls->RowText(0), "<FONT color=\"#" + app.State().Scheme.ItemColorText + "\"><B>http://127.0.0.1:9/a<BR>0:00</B></FONT>");
  pls->SelectIndex(0);
  pls->RemoveSelected();
  EXPECT_EQ(engine->CurrentIndex, -1);
  // A stream becomes current only when it is started; adding or removing streams leaves the index
  // at -1.
  StartRow(0);
  EXPECT_EQ(engine->CurrentIndex, 0);
  EXPECT_EQ(engine->PlayState, kPlaying);
  // A stream shows no bit rate and no length; the seek bar cannot move.
  EXPECT_EQ(mainUi().timeLabel->text(), "0:00/0:00");
  EXPECT_TRUE(mainUi().bitRateLabel->text().isEmpty());
  EXPECT_EQ(mainUi().seekBar->maximum(), 0);
}

TEST_F(PlaylistWindowTest, ClearAlsoEndsAnAddUnderWay) {
  Start();
  QStringList many;
  // 2000 copies of one file give an addition long enough to be seen while it is still running.
  for (int i = 0; i < 2000; ++i) many << kFixtures + "cbr.mp3";  // long enough to be caught under way
  pls->AddFiles(many);
  ASSERT_TRUE(WaitUntil([&] { return plsUi().titleCaption->text().startsWith("Добавление"); }, 30000));
  // The main window's caption carries the same text as the playlist's, with a leading space.
  EXPECT_TRUE(mainUi().titleCaption->text().startsWith(" Добавление"));
  pls->ClearPlaylist();
  EXPECT_FALSE(pls->Adding());
  EXPECT_EQ(plsUi().titleCaption->text(), "Плэйлист");
  EXPECT_EQ(mainUi().titleCaption->text(), " ORVE 1.9");
  // The wait gives any entry still queued by the cancelled addition time to arrive. The count of 0
  // then shows that none did.
  QTest::qWait(200);
  EXPECT_EQ(plsUi().entryList->Count(), 0);
  EXPECT_TRUE(pls->Consistent());
}

TEST_F(PlaylistWindowTest, ClearStopsAndResetsTheTimes) {
  ThreeEntries(2);
  pls->ClearPlaylist();
  EXPECT_EQ(engine->PlayState, kNothingLoaded);
  EXPECT_EQ(engine->CurrentIndex, -1);
  EXPECT_EQ(plsUi().entryList->Count(), 0);
  EXPECT_EQ(engine->TotalSeconds, 0);
  EXPECT_EQ(plsUi().timeLabel->text(), "0:00/0:00");
  EXPECT_EQ(mainUi().timeLabel->text(), "0:00/0:00");
}

TEST_F(PlaylistWindowTest, DraggingFollowsThePointerAndKeepsTheCurrentEntry) {
  // Slowly from 0 over 1 and 2: the order is 1, 2, 0; entry 1 was current and stays found.
  ThreeEntries(1);
  // A is pressed, moved over B and swapped, giving B, A, C; moved over C and swapped again, giving
  // B, C, A. B was current and is now index 0.
  Drag(0, {1, 2});
  EXPECT_EQ(Titles(), QStringList({"B", "C", "A"}));
  EXPECT_EQ(engine->CurrentIndex, 0);
  EXPECT_TRUE(DrawnCurrent(0));
  EXPECT_TRUE(pls->Consistent());
  End();

  // Skipping rows exchanges the two directly.
  ThreeEntries(0);
  // Moving straight from row 0 to row 2 swaps A and C and leaves B in place. A was current, so the
  // current index becomes 2.
  Drag(0, {2});
  EXPECT_EQ(Titles(), QStringList({"C", "B", "A"}));
  EXPECT_EQ(engine->CurrentIndex, 2);  // the dragged entry was the current one
  End();

  // Below the last entry counts as entry 0 (a window tall enough for room there).
  ThreeEntries();
  // A height of 300 leaves empty space under three rows. Dropping B there swaps it with row 0,
  // giving B, A, C.
  pls->resize(pls->width(), 300);
  Drag(1, {-1});
  EXPECT_EQ(Titles(), QStringList({"B", "A", "C"}));
}

// The row the program selects (a start, auto-advance round the end of the
// list) is scrolled into view.
TEST_F(PlaylistWindowTest, WhatTheProgramSelectsIsScrolledIntoView) {
  Start();
  pls->show();
  QStringList files;
  // There are 30 files of 0.3 seconds each, too many rows to fit, so row 28 starts out of view.
  for (int i = 0; i < 30; ++i) files << home.write(QString("%1.wav").arg(i), SineWav(0.3, 0));
  Add(files);
  const MarkupListBox* list = plsUi().entryList;
  const auto visible = [&](int row) { return list->viewport()->rect().contains(list->ItemRect(row)); };
  ASSERT_TRUE(visible(0));
  ASSERT_FALSE(visible(28));
  // Repeat-all makes the end of row 29 wrap round to row 0. That is the auto-advance the second
  // visibility check waits for.
  app.State().RepeatMode = RepeatModes::All;
  StartRow(28);
  EXPECT_TRUE(visible(28));
  ASSERT_TRUE(WaitUntil([&] { return engine->CurrentIndex == 0; }, 30000));
  EXPECT_TRUE(visible(0));
}

TEST_F(PlaylistWindowTest, RightClickSelectsAndOpensTheContextMenuByItsRule) {
  Start();
  Add({kFixtures + "sine_s16.wav"});
  // The stream becomes row 1, after the file at row 0.
  pls->AddStream("http://127.0.0.1:9/radio");
  pls->show();
  QWidget* view = plsUi().entryList->viewport();
  QTest::mouseClick(view, Qt::RightButton, {}, plsUi().entryList->ItemRect(1).center());
  EXPECT_EQ(pls->SelectedIndex(), 1);
  ASSERT_TRUE(WaitUntil([&] { return plsUi().contextMenu->isVisible(); }));
  // The convert submenu is disabled for the stream and enabled for the file row. The right-click's
  // selection decides which rule applies.
  EXPECT_FALSE(plsUi().convertMenu->menuAction()->isEnabled());  // streams are not converted
  plsUi().contextMenu->hide();
  QTest::mouseClick(view, Qt::RightButton, {}, plsUi().entryList->ItemRect(0).center());
  ASSERT_TRUE(WaitUntil([&] { return plsUi().contextMenu->isVisible(); }));
  EXPECT_TRUE(plsUi().convertMenu->menuAction()->isEnabled());
  plsUi().contextMenu->hide();
  // Below the last entry: no selection, no menu.
  QTest::mouseClick(view, Qt::RightButton, {}, QPoint(5, view->height() - 2));
  EXPECT_EQ(pls->SelectedIndex(), -1);
  // The short wait gives a menu that opens later a chance to appear before the check that none
  // did.
  QTest::qWait(50);
  EXPECT_FALSE(plsUi().contextMenu->isVisible());
}

TEST_F(PlaylistWindowTest, ListKeys) {
  ThreeEntries();
  pls->show();
  QWidget* list = plsUi().entryList;
  pls->SelectIndex(0);
  // Shift+Down and PageDown both leave the single selection on row 0, while End and Up move it.
  QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(pls->SelectedIndex(), 0);
  QTest::keyClick(list, Qt::Key_PageDown);
  EXPECT_EQ(pls->SelectedIndex(), 0);
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ(pls->SelectedIndex(), 2);
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(pls->SelectedIndex(), 1);
  // Return starts the selected row, here B at index 1.
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(engine->CurrentIndex, 1);
  EXPECT_EQ(engine->PlayState, kPlaying);
  // The selection shows in the "current" colour on the current entry only.
  const ColourScheme& scheme = app.State().Scheme;
  // While the selection is on the current row it uses the TitleStart colour. Home moves it to row
  // 0, which is not current, and the colour becomes Panel.
  EXPECT_EQ(plsUi().entryList->SelectionTextColour(), scheme.Colour(ColourRole::TitleStart));
  QTest::keyClick(list, Qt::Key_Home);
  EXPECT_EQ(plsUi().entryList->SelectionTextColour(), scheme.Colour(ColourRole::Panel));
  // Space is the shared table's: it pauses, and the list does not act on it.
  QTest::keyClick(list, Qt::Key_Space);
  EXPECT_EQ(engine->PlayState, kPaused);
  // The spy counts requests whether J is pressed with Shift or without it.
  QSignalSpy search(pls, &PlaylistWindow::SearchRequested);
  QTest::keyClick(list, Qt::Key_J);
  QTest::keyClick(list, Qt::Key_J, Qt::ShiftModifier);
  EXPECT_EQ(search.count(), 2);
  // Delete removes the selected row, which Home left on A.
  QTest::keyClick(list, Qt::Key_Delete);
  EXPECT_EQ(Titles(), QStringList({"B", "C"}));
}

TEST_F(PlaylistWindowTest, DeleteFromDiskMovesTheFileToTheTrashWithoutAsking) {
  Start();
  const QString a = home.write("a.wav", SineWav(3, 0));
  const QString b = home.write("b.wav", SineWav(3, 0));
  Add({a, b});
  pls->AddStream("http://127.0.0.1:9/r");
  StartRow(1);
  // Shift+Delete acts on b, the row StartRow left selected and playing. It is removed from the
  // list and from disk with no dialog.
  QTest::keyClick(plsUi().entryList, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_FALSE(QFile::exists(b));
  // The trash follows the freedesktop layout under the test home: the file goes in files/ and a
  // matching .trashinfo record goes in info/.
  EXPECT_TRUE(QFile::exists(home.file("data/Trash/files/b.wav")));  // recoverable
  EXPECT_TRUE(QFile::exists(home.file("data/Trash/info/b.wav.trashinfo")));
  EXPECT_EQ(engine->PlayState, kNothingLoaded);
  EXPECT_EQ(engine->Paths, QStringList({a, "http://127.0.0.1:9/r"}));
  pls->SelectIndex(1);
  pls->DeleteFromDisk();  // a stream: the entry goes, nothing on disk
  EXPECT_EQ(engine->Paths, QStringList({a}));
  EXPECT_TRUE(QFile::exists(a));
}

// Four items are offered: a folder named like an mp3, a text file, an audio-CD track and a real
// mp3. Only the mp3 is expected to be added.
TEST_F(PlaylistWindowTest, DropsTakeOnlyAcceptedFilesAtTheEnd) {
  Start();
  QDir(home.path()).mkdir("folder.mp3");
  const QString text = home.write("notes.txt", "x");
  const QString cd = home.write("Track01.cda", "x");
  const QString mp3 = kFixtures + "cbr.mp3";
  // The same drop goes to both windows, so the mp3 is appended twice, once per window, at the end
  // of the list.
  for (QWidget* target : {static_cast<QWidget*>(main), static_cast<QWidget*>(pls)}) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(home.file("folder.mp3")), QUrl::fromLocalFile(text), QUrl::fromLocalFile(cd),
                  QUrl::fromLocalFile(mp3)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    // Entering is accepted even though the offer holds items that will be refused.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    WaitAdded();
  }
  EXPECT_EQ(engine->Paths, QStringList({mp3, mp3}));
  EXPECT_EQ(engine->Kinds, QStringList({"1", "1"}));
}

TEST_F(PlaylistWindowTest, OpenDialogOffersOneFilterAndManyFiles) {
  Start();
  EXPECT_EQ(mainUi().openFilesDialog->nameFilters(),
            QStringList({"Mp3, Mp2, Mp1, Wave, Ogg, Opus, FLAC, Aiff, AAC, MP4, M4A, WMA, Audio CD "
                         "(*.MP3 *.MP2 *.MP1 *.OGG *.OGA *.OPUS *.FLAC *.WAV *.AIFF *.Wave *.MP4 *.M4A *.AAC *.WMA "
                         "*.CDA *.CUE *.TOC *.NRG)"}));
  EXPECT_EQ(mainUi().openFilesDialog->fileMode(), QFileDialog::ExistingFiles);
  // Hidden files are listed in the dialog.
  EXPECT_TRUE(mainUi().openFilesDialog->filter() & QDir::Hidden);
  // What the dialog returns is added as it stands, audio-CD tracks and doubles included.
  const QString cd = home.write("Track01.cda", "x");
  // The signal is emitted directly, standing in for the user's choice in the dialog.
  emit mainUi().openFilesDialog->filesSelected({kFixtures + "vorbis.ogg", cd, kFixtures + "vorbis.ogg"});
  WaitAdded();
  // The duplicate is kept. The .cda file is titled by its name, while the Ogg file is titled from
  // its tags.
  EXPECT_EQ(engine->Titles, QStringList({"Тест - Огг", "Track01", "Тест - Огг"}));
  EXPECT_EQ(engine->PlayState, kNothingLoaded);  // nothing starts
}

// M4A, Ogg Opus, FLAC and Vorbis in .oga come in by every road, with their
// tags and true lengths.
TEST_F(PlaylistWindowTest, TheFormatsUsersHaveComeInByEveryRoad) {
  const QStringList files{kFixtures + "tagged.m4a", kFixtures + "tagged.opus", kFixtures + "tagged.flac",
                          kFixtures + "tagged.oga"};
  const QStringList lines = files;
  // Each road starts its own program and feeds it the same four files. The loop then checks paths,
  // kinds, titles and lengths road by road.
  const struct {
    const char* road;
    std::function<void()> add;
  } roads[] = {
      {"open dialog", [&] { Start(); emit mainUi().openFilesDialog->filesSelected(files); }},
      {"command line", [&] { Start(files); }},
      {"Default.pld", [&] { home.write("Default.pld", (files.join("\r\n") + "\r\n").toUtf8()); Start(); }},
      {"M3U", [&] {
         Start();
         pls->LoadPlaylistFile(home.write("list.m3u", ("#EXTM3U\r\n" + files.join("\r\n")).toUtf8()));
       }},
      {"drop", [&] {
         Start();
         QMimeData data;
         QList<QUrl> urls;
         for (const QString& f : files) urls << QUrl::fromLocalFile(f);
         data.setUrls(urls);
         QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(main, &enter);
         QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QCoreApplication::sendEvent(main, &drop);
       }},
  };
  for (const auto& r : roads) {
    // Removing the file before every road stops the list saved by the previous End from being
    // loaded. The Default.pld road writes its own file inside its lambda.
    QFile::remove(home.file("Default.pld"));
    r.add();
    WaitAdded();
    EXPECT_EQ(engine->Paths, files) << r.road;
    EXPECT_EQ(engine->Kinds, QStringList({"2", "1", "1", "1"})) << r.road;
    EXPECT_EQ(engine->Titles, QStringList({"M4A Artist - M4A Title", "Opus Artist - Opus Title",
                                           "FLAC Artist - FLAC Title", "OGA Artist - OGA Title"}))
        << r.road;
    EXPECT_EQ(engine->Durations, QStringList({"2", "0", "0", "2"})) << r.road;  // 0.5 s rounds to even
    End();
  }
}

// A named pipe would hold its reader in open() until a writer comes, and
// /dev/urandom never ends: they are entries that are never read, so adding
// them finishes, starting them fails at once, and the program ends.
TEST_F(PlaylistWindowTest, PipesAndDevicesAreNeverRead) {
  const QString pipe = home.file("pipe.mp3");
  // A FIFO with no writer, given an audio name, is made so that any attempt to read it would
  // block.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QString random = home.file("random.mp3");
  // The .mp3 link points at a device that never ends.
  ASSERT_TRUE(QFile::link("/dev/urandom", random));
  const QString song = home.write("song.wav", SineWav(2, 440));
  Start({pipe, random, song});
  EXPECT_EQ(engine->Paths, QStringList({pipe, random, song}));
  // The pipe and the device are listed with a length of 0, while the real file gets its 2 seconds.
  EXPECT_EQ(engine->Durations, QStringList({"0", "0", "2"}));
  StartRow(1);
  // Starting the device gives no audio handle, yet the program carries on: the next row starts and
  // plays.
  EXPECT_EQ(engine->Handle(), audio::kNoHandle);  // failed, as a missing file does
  StartRow(2);
  EXPECT_EQ(engine->PlayState, kPlaying);
  EXPECT_NE(engine->Handle(), audio::kNoHandle);
  End();
}

TEST_F(PlaylistWindowTest, M3uFilesRoundTrip) {
  Start();
  Add({kFixtures + "cbr.mp3", kFixtures + "vorbis.ogg"});
  pls->AddStream("http://127.0.0.1:9/r");
  const QString m3u = home.file("list.m3u");
  // The saved file holds the #EXTM3U header, then one path or address per line, each ending in
  // CRLF.
  pls->SavePlaylistFile(m3u);
  EXPECT_EQ(ReadAll(m3u), QString("#EXTM3U\r\n" + kFixtures + "cbr.mp3\r\n" + kFixtures + "vorbis.ogg\r\n" +
                                  "http://127.0.0.1:9/r\r\n").toUtf8());
  pls->LoadPlaylistFile(m3u);  // appended; the address never passes the file test
  WaitAdded();
  EXPECT_EQ(engine->Paths.size(), 5);
  // Loading appends after the three existing rows. Only the two file lines are taken, so the total
  // is 5 rather than 6.
  EXPECT_EQ(engine->Paths.mid(3), QStringList({kFixtures + "cbr.mp3", kFixtures + "vorbis.ogg"}));
  pls->ClearPlaylist();
  pls->SavePlaylistFile(m3u);
  // An empty list saves just the header line.
  EXPECT_EQ(ReadAll(m3u), "#EXTM3U\r\n");
}

TEST_F(PlaylistWindowTest, SearchStartsTheChosenEntryAndInformationShowsTags) {
  ThreeEntries();
  // J asks for the search window, which is made on first request and so exists only after this
  // key.
  QTest::keyClick(plsUi().entryList, Qt::Key_J);
  SearchWindow* search = app.Windows().search.IfMade();  // made by the request
  ASSERT_NE(search, nullptr);
  ASSERT_TRUE(search->isVisible());
  // Typing "c" matches only C, so the single result row starts index 2 and closes the window.
  QTest::keyClicks(search->ControlsForTest().searchEdit, "c");
  ASSERT_EQ(search->ControlsForTest().resultList->count(), 1);
  search->ControlsForTest().resultList->setCurrentRow(0);
  QTest::keyClick(search->ControlsForTest().resultList, Qt::Key_Return);
  EXPECT_FALSE(search->isVisible());
  EXPECT_EQ(engine->CurrentIndex, 2);
  EXPECT_EQ(engine->PlayState, kPlaying);

  // The mp3 lands at row 3, after A, B and C. The information window shows its path and its tag
  // title.
  Add({kFixtures + "cbr.mp3"});
  pls->SelectIndex(3);
  plsUi().infoAction->trigger();
  InfoWindow* info = app.Windows().info.IfMade();  // made by the request
  ASSERT_NE(info, nullptr);
  ASSERT_TRUE(info->isVisible());
  EXPECT_EQ(info->ControlsForTest().pathEdit->text(), kFixtures + "cbr.mp3");
  EXPECT_EQ(info->ControlsForTest().titleEdit->text(), "Песня");
  info->close();
}

TEST_F(PlaylistWindowTest, UrlWindowAddsAStreamEntry) {
  Start();
  plsUi().addUrlAction->trigger();
  UrlWindow* url = app.Windows().url.IfMade();  // made by the request
  ASSERT_NE(url, nullptr);
  ASSERT_TRUE(url->isVisible());
  url->ControlsForTest().addressEdit->setText("http://127.0.0.1:9/station");
  QTest::mouseClick(url->ControlsForTest().addButton, Qt::LeftButton);
  EXPECT_EQ(engine->Paths, QStringList({"http://127.0.0.1:9/station"}));
  // A URL entry gets kind "4" and is not made current.
  EXPECT_EQ(engine->Kinds, QStringList({"4"}));
  EXPECT_EQ(engine->CurrentIndex, -1);
  EXPECT_EQ(plsUi().entryList->Count(), 1);
}

TEST_F(PlaylistWindowTest, EscapeClosesTheSmallWindows) {
  Start();
  WindowSet& w = app.Windows();
  const struct {
    QWidget* window;
    QWidget* keys;  // where the keyboard is when the window opens
    std::function<void()> open;
  } cases[] = {
      {w.url.Get(), w.url.Get()->ControlsForTest().addressEdit, [&] { w.url.Get()->Open(); }},
      {w.info.Get(), w.info.Get(), [&] { w.info.Get()->ShowFor(kFixtures + "cbr.mp3"); }},
      {w.search.Get(), w.search.Get()->ControlsForTest().searchEdit, [&] { w.search.Get()->Open(); }},
      {w.schemes.Get(), w.schemes.Get()->ControlsForTest().schemeList, [&] { w.schemes.Get()->show(); }},
  };
  for (const auto& c : cases) {
    c.open();
    // The test waits until the window is exposed so the Escape key reaches a shown window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.window)) << c.window->objectName().toStdString();
    QTest::keyClick(c.keys, Qt::Key_Escape);
    EXPECT_FALSE(c.window->isVisible()) << c.window->objectName().toStdString();
  }
}

TEST_F(PlaylistWindowTest, ButtonsOpenTheirMenusUnderThemAndXHides) {
  Start();
  pls->move(100, 100);
  pls->show();
  QTest::mouseClick(plsUi().removeButton, Qt::LeftButton);
  ASSERT_TRUE(WaitUntil([&] { return plsUi().removeMenu->isVisible(); }));
  // The remove menu opens at a fixed offset from the playlist window's top-left corner, 40 across
  // and 39 down.
  EXPECT_EQ(plsUi().removeMenu->pos(), QPoint(pls->x() + 40, pls->y() + 19 + 20));
  plsUi().removeMenu->hide();
  pls->resize(400, 300);
  // After the resize, the close button sits 19 pixels in from the new right edge.
  EXPECT_EQ(plsUi().closeButton->x(), 400 - 19);
  // PlaylistShown is set first so the test can see the close button clear it and relabel the main
  // window's playlist button.
  app.State().PlaylistShown = true;
  QTest::mouseClick(plsUi().closeButton, Qt::LeftButton);
  EXPECT_FALSE(pls->isVisible());
  EXPECT_FALSE(app.State().PlaylistShown);
  EXPECT_EQ(mainUi().playlistButton->text(), "Пл Вык");
}

}  // namespace
}  // namespace orve::test
