// The markup list: the items API and how it keeps the selection, selection
// and scrolling by mouse and keys, the hooks that windows build on, and what
// a selected row looks like.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "widgets/MarkupListBox.h"

namespace orve {
namespace {

// Builds item i as two bold lines split by BR inside a FONT of the given colour. The time line
// uses i % 10, so Row(13) ends in "3:00". The default colour has high green and blue parts, so
// DrawnRed never finds it, while "FF0000" passes DrawnRed's test.
QString Row(int i, const char* colour = "D6E4F5") {
  return QStringLiteral("<FONT color=\"#%1\"><B>Title %2<BR>%3:00</B></FONT>").arg(QLatin1String(colour)).arg(i).arg(i % 10);
}

class MarkupListBoxTest : public ::testing::Test {
 protected:
  // The fixed font and pixel size keep RowHeight and VisibleRowCount the same from run to run. The
  // scrolling tests need the 20 rows to be more than the 150-pixel-high widget shows.
  void SetUp() override {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    list.setFont(font);
    list.resize(200, 150);
    for (int i = 0; i < 20; ++i) list.AddItem(Row(i));
    list.show();
    // Waiting for exposure gives the viewport its final size before any row rect, click or grab is
    // used. An ASSERT in SetUp ends the test if this fails.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  }

  // ItemRect gives viewport coordinates relative to the current top index, so after SetTopIndex a
  // click still lands on the asked-for row.
  QPoint RowCentre(int index) const { return list.ItemRect(index).center(); }
  void Click(int index, Qt::MouseButton button = Qt::LeftButton) {
    // Mouse input of a scroll area is delivered to its viewport, not to the list itself.
    QTest::mouseClick(list.viewport(), button, {}, RowCentre(index));
  }
  QStringList Texts() const {
    QStringList texts;
    for (int i = 0; i < list.Count(); ++i) texts << list.Item(i);
    return texts;
  }

  MarkupListBox list;
};

TEST_F(MarkupListBoxTest, RowsAreTwoLinesHighAndTheViewShowsWholeRows) {
  // VisibleRowCount counts whole rows only. For example, a 146-pixel viewport with 30-pixel rows
  // shows 4 rows, and the partly visible fifth row is not counted.
  const int line = QFontMetrics(list.font()).height();
  EXPECT_GE(list.RowHeight(), 2 * line);
  EXPECT_EQ(list.VisibleRowCount(), list.viewport()->height() / list.RowHeight());
  QCoreApplication::processEvents();  // rows added in a row set the range once, on the next turn
  EXPECT_EQ(list.verticalScrollBar()->maximum(), 20 - list.VisibleRowCount());
}

// Rows just added can be scrolled to at once, before the event loop runs.
TEST_F(MarkupListBoxTest, ARowJustAddedCanBeShownAtOnce) {
  // Flushing first leaves the range at 20 rows, so MakeVisible must bring the range up to date for
  // the 180 new rows before it scrolls.
  QCoreApplication::processEvents();
  for (int i = 20; i < 200; ++i) list.AddItem(Row(i));
  list.MakeVisible(199);
  // Row 199 ends up as the bottom visible row, so the top index is 200 minus the visible count.
  EXPECT_EQ(list.TopIndex(), 200 - list.VisibleRowCount());
  EXPECT_EQ(list.verticalScrollBar()->maximum(), 200 - list.VisibleRowCount());
}

TEST_F(MarkupListBoxTest, InsertAndDeleteKeepTheSelectionOnItsItem) {
  list.SetItemIndex(5);
  QSignalSpy changed(&list, &MarkupListBox::currentChanged);
  // Inserting above selected row 5 moves the selection to 6 and emits currentChanged once with the
  // new index.
  list.InsertItem(2, QStringLiteral("new"));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 6);
  EXPECT_EQ(list.ItemIndex(), 6);
  EXPECT_EQ(list.Item(2), QStringLiteral("new"));
  // Deleting above the selection shifts it back from 6 to 5, which is the second signal.
  list.DeleteItem(0);
  EXPECT_EQ(list.ItemIndex(), 5);
  // Row 9 lies below the selection, so the index stays 5 and no signal is sent.
  list.DeleteItem(9);
  EXPECT_EQ(list.ItemIndex(), 5);
  EXPECT_EQ(list.Item(5), Row(5));
  EXPECT_EQ(changed.count(), 2) << "the later deletion shifted nothing";
}

TEST_F(MarkupListBoxTest, DeletingTheSelectedItemClearsTheSelection) {
  list.SetItemIndex(3);
  QSignalSpy changed(&list, &MarkupListBox::currentChanged);
  // Deleting the selected row leaves no selection: the index becomes -1 and one signal reports -1.
  list.DeleteItem(3);
  EXPECT_EQ(list.ItemIndex(), -1);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toInt(), -1);
  EXPECT_EQ(list.Count(), 19);
}

TEST_F(MarkupListBoxTest, ExchangeSwapsTextsAndLeavesTheSelectionAtItsIndex) {
  list.SetItemIndex(1);
  // Only the texts move. The selection stays at index 1, which now holds Row(4).
  list.ExchangeItems(1, 4);
  EXPECT_EQ(list.Item(1), Row(4));
  EXPECT_EQ(list.Item(4), Row(1));
  EXPECT_EQ(list.ItemIndex(), 1);
}

TEST_F(MarkupListBoxTest, OutOfRangeCallsChangeNothing) {
  const QStringList before = Texts();
  // An index equal to Count is out of range for SetItem, DeleteItem and ExchangeItems. For
  // InsertItem, 21 is rejected while there are 20 rows.
  list.SetItem(20, QStringLiteral("x"));
  list.SetItem(-1, QStringLiteral("x"));
  list.InsertItem(21, QStringLiteral("x"));
  list.DeleteItem(20);
  list.ExchangeItems(0, 20);
  EXPECT_EQ(Texts(), before);
  // Reading past the end gives an empty string, not an error.
  EXPECT_EQ(list.Item(20), QString());
  list.SetItemIndex(2);
  // An out-of-range SetItemIndex does not keep the old selection 2; it clears it to -1.
  list.SetItemIndex(99);
  EXPECT_EQ(list.ItemIndex(), -1);
}

// Whether row `index` of the list, as drawn now, has red text in it.
bool DrawnRed(MarkupListBox& list, int index) {
  // The viewport is grabbed as drawn now. Only the leftmost 60 pixels of the row are scanned,
  // where the text starts.
  const QImage image = list.viewport()->grab().toImage();
  const QRect r = list.ItemRect(index);
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x < r.left() + 60; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) return true;
    }
  return false;
}

TEST_F(MarkupListBoxTest, SetItemReplacesTheTextAndItsParsedRow) {
  EXPECT_FALSE(DrawnRed(list, 0));
  // The row's drawing must be re-parsed from the new markup, not just its stored text.
  list.SetItem(0, Row(0, "FF0000"));
  EXPECT_EQ(list.Item(0), Row(0, "FF0000"));
  EXPECT_TRUE(DrawnRed(list, 0)) << "the new colour of the row is drawn";
}

// A list with a source keeps no texts: what it draws and gives follows the
// source through every change it is told of, rows kept parsed included.
TEST(MarkupListBoxSourceTest, TextsComeFromTheSourceThroughEveryChange) {
  QStringList texts;
  for (int i = 0; i < 20; ++i) texts << Row(i, i == 2 ? "FF0000" : "D6E4F5");
  MarkupListBox list;
  // The view is 400 pixels high so at least 6 rows fit. The red rows later reach index 4, and
  // drawnRed only checks visible rows.
  list.resize(200, 400);
  // The lambda captures texts by reference, so edits made later are seen. QStringList::value gives
  // an empty string past the end, which is why Item(20) is empty at the end of the test.
  list.SetItemSource([&texts](int i) { return texts.value(i); });
  // AddItem without text only adds a row; its text comes from the source.
  for (int i = 0; i < 20; ++i) list.AddItem();
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  auto drawnRed = [&list] {
    QList<int> red;
    // With the top index at 0, a visible row number equals the item index.
    for (int i = 0; i < list.VisibleRowCount(); ++i)
      if (DrawnRed(list, i)) red << i;
    return red;
  };
  ASSERT_GE(list.VisibleRowCount(), 6);
  EXPECT_EQ(list.Item(2), texts[2]);
  EXPECT_EQ(drawnRed(), QList<int>{2});

  // Each change to texts is followed by the matching call on the list. Red row 2 moves to 1 when
  // row 0 is deleted.
  texts.removeAt(0);
  list.DeleteItem(0);
  EXPECT_EQ(list.Count(), 19);
  EXPECT_EQ(drawnRed(), QList<int>{1}) << "the rows below a deletion move up";

  texts.swapItemsAt(1, 3);
  list.ExchangeItems(1, 3);
  EXPECT_EQ(drawnRed(), QList<int>{3});

  // The source changes without the list being told, so row 0, already parsed, is still drawn from
  // its old text.
  texts[0] = Row(0, "FF0000");
  EXPECT_EQ(drawnRed(), QList<int>{3}) << "a row already parsed is kept until it is said to change";
  // SetItem with no text only marks row 0 as changed, so it is re-read from the source and drawn
  // red.
  list.SetItem(0);
  EXPECT_EQ(drawnRed(), (QList<int>{0, 3}));

  texts.insert(0, Row(99));
  list.InsertItem(0);
  EXPECT_EQ(drawnRed(), (QList<int>{1, 4})) << "the rows below an insertion move down";
  EXPECT_EQ(list.Item(4), texts[4]);
  EXPECT_EQ(list.Item(20), QString());

  // Scrolling through the whole list and back draws every row once, and
  // what is drawn at the top again is still the source's text.
  for (int top = 0; top < list.Count(); ++top) {
    list.SetTopIndex(top);
    // The grab paints at each top index without running the event loop, so every row is parsed. A
    // top index beyond the maximum is clamped, as AShortListCannotScroll shows.
    list.viewport()->grab();
  }
  list.SetTopIndex(0);
  EXPECT_EQ(drawnRed(), (QList<int>{1, 4}));
}

TEST_F(MarkupListBoxTest, ClearEmptiesTheListAndTheSelection) {
  list.SetItemIndex(4);
  list.SetTopIndex(3);
  // Clear resets the top index and the selection as well as the rows. On an empty list, any point
  // maps to no row.
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(list.TopIndex(), 0);
  EXPECT_EQ(list.ItemAtPos(QPoint(10, 10)), -1);
}

TEST_F(MarkupListBoxTest, ALeftClickSelectsTheRowUnderThePointer) {
  QSignalSpy changed(&list, &MarkupListBox::currentChanged);
  // The second argument of mousePressed is the row under the pointer.
  QSignalSpy pressed(&list, &MarkupListBox::mousePressed);
  Click(2);
  EXPECT_EQ(list.ItemIndex(), 2);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toInt(), 2);
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][1].toInt(), 2);
}

TEST_F(MarkupListBoxTest, ARightClickReportsTheRowButDoesNotSelect) {
  list.SetItemIndex(1);
  QSignalSpy pressed(&list, &MarkupListBox::mousePressed);
  QSignalSpy released(&list, &MarkupListBox::mouseReleased);
  // A right click emits both mousePressed and mouseReleased with row 3, but the selection stays at
  // 1.
  Click(3, Qt::RightButton);
  EXPECT_EQ(list.ItemIndex(), 1);
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][1].toInt(), 3);
  ASSERT_EQ(released.count(), 1);
  EXPECT_EQ(released[0][1].toInt(), 3);
}

TEST_F(MarkupListBoxTest, AClickBelowTheLastRowReportsNoRowAndKeepsTheSelection) {
  while (list.Count() > 2) list.DeleteItem(2);
  list.SetItemIndex(0);
  QSignalSpy pressed(&list, &MarkupListBox::mousePressed);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(20, 3 * list.RowHeight()));
  EXPECT_EQ(list.ItemIndex(), 0);
  ASSERT_EQ(pressed.count(), 1);
  EXPECT_EQ(pressed[0][1].toInt(), -1);
}

TEST_F(MarkupListBoxTest, TheSelectionFollowsALeftDragFromRowToRow) {
  QSignalSpy moved(&list, &MarkupListBox::mouseMoved);
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, RowCentre(0));
  // The move event is built by hand so that buttons() holds LeftButton while button() is NoButton,
  // as during a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(RowCentre(2)), list.viewport()->mapToGlobal(QPointF(RowCentre(2))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(list.viewport(), &move);
  EXPECT_EQ(list.ItemIndex(), 2);
  ASSERT_EQ(moved.count(), 1);
  EXPECT_EQ(moved[0][1].toInt(), 2);
  // The release ends the drag that the press began.
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, RowCentre(2));
}

TEST_F(MarkupListBoxTest, ADoubleClickSelectsAndReportsTheRow) {
  QSignalSpy doubled(&list, &MarkupListBox::doubleClicked);
  // The double click also sets the selection. doubleClicked carries the row as its first argument.
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, RowCentre(3));
  EXPECT_EQ(list.ItemIndex(), 3);
  ASSERT_EQ(doubled.count(), 1);
  EXPECT_EQ(doubled[0][0].toInt(), 3);
}

TEST_F(MarkupListBoxTest, ItemAtPosCountsFromTheTopIndex) {
  // With the top index at 5, y = 0 is row 5 and y = RowHeight is row 6. A negative x lies outside
  // the rows and gives -1.
  list.SetTopIndex(5);
  EXPECT_EQ(list.TopIndex(), 5);
  EXPECT_EQ(list.ItemAtPos(QPoint(10, 0)), 5);
  EXPECT_EQ(list.ItemAtPos(QPoint(10, list.RowHeight())), 6);
  EXPECT_EQ(list.ItemAtPos(QPoint(-1, 5)), -1);
  Click(6);
  EXPECT_EQ(list.ItemIndex(), 6);
}

// name becomes the gtest parameter name. A start of -1 means no selection.
struct KeyCase {
  const char* name;
  int start;
  Qt::Key key;
  int expected;
};

class MarkupListBoxKeyTest : public MarkupListBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MarkupListBoxKeyTest, KeysMoveTheSelectionAndKeepItVisible) {
  const KeyCase& c = GetParam();
  list.SetItemIndex(c.start);
  // The start row is scrolled into view first, so the top-index checks only measure the key's own
  // scrolling.
  list.MakeVisible(c.start);
  QTest::keyClick(&list, c.key);
  EXPECT_EQ(list.ItemIndex(), c.expected);
  // These two checks require the new selection to lie within [TopIndex, TopIndex +
  // VisibleRowCount).
  EXPECT_LE(list.TopIndex(), c.expected);
  EXPECT_GT(list.TopIndex() + list.VisibleRowCount(), c.expected);
}

// From no selection, both Up and Down select row 0. Moves stop at 0 and 19 instead of wrapping,
// and page keys near either end stop at the end row.
INSTANTIATE_TEST_SUITE_P(Table, MarkupListBoxKeyTest,
                         ::testing::Values(KeyCase{"DownFromNone", -1, Qt::Key_Down, 0},
                                           KeyCase{"UpFromNone", -1, Qt::Key_Up, 0},
                                           KeyCase{"Down", 3, Qt::Key_Down, 4},
                                           KeyCase{"DownAtLast", 19, Qt::Key_Down, 19},
                                           KeyCase{"UpAtFirst", 0, Qt::Key_Up, 0},
                                           KeyCase{"Home", 12, Qt::Key_Home, 0},
                                           KeyCase{"End", 2, Qt::Key_End, 19},
                                           KeyCase{"PageDownNearEnd", 18, Qt::Key_PageDown, 19},
                                           KeyCase{"PageUpNearStart", 1, Qt::Key_PageUp, 0}),
                         [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

TEST_F(MarkupListBoxTest, PageDownMovesByOneRowLessThanThePage) {
  list.SetItemIndex(0);
  QTest::keyClick(&list, Qt::Key_PageDown);
  // The selection moves by one row less than the page, but at least 1. For example, 4 visible rows
  // move it from 0 to 3.
  EXPECT_EQ(list.ItemIndex(), std::max(1, list.VisibleRowCount() - 1));
}

TEST_F(MarkupListBoxTest, EndScrollsTheLastRowIntoTheBottomOfTheView) {
  list.SetItemIndex(0);
  QTest::keyClick(&list, Qt::Key_End);
  // End puts the last row at the bottom of the view, not at the top.
  EXPECT_EQ(list.TopIndex(), 20 - list.VisibleRowCount());
  QTest::keyClick(&list, Qt::Key_Home);
  EXPECT_EQ(list.TopIndex(), 0);
}

TEST_F(MarkupListBoxTest, AKeySlotThatAcceptsTheKeyStopsTheListsOwnHandling) {
  QList<int> seen;
  // keyPressed is emitted before the list acts on a key. Accepting the event in the slot stops the
  // list's own handling, so PageDown is ignored while the unaccepted Down still moves the
  // selection.
  QObject::connect(&list, &MarkupListBox::keyPressed, [&](QKeyEvent* e) {
    seen << e->key();
    if (e->key() == Qt::Key_PageDown) e->accept();
  });
  list.SetItemIndex(0);
  QTest::keyClick(&list, Qt::Key_PageDown);
  EXPECT_EQ(list.ItemIndex(), 0);
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(seen, (QList<int>{Qt::Key_PageDown, Qt::Key_Down}));
}

TEST_F(MarkupListBoxTest, TheWheelScrollsByRows) {
  // An angle delta of -120 is one wheel notch toward the end of the list, so the view scrolls by
  // wheelScrollLines rows.
  QWheelEvent wheel(QPointF(20, 20), list.viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list.viewport(), &wheel);
  EXPECT_EQ(list.TopIndex(), QApplication::wheelScrollLines());
  EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(MarkupListBoxTest, MakeVisibleScrollsOnlyWhenNeeded) {
  // Row 15 is placed at the bottom of the view. With 4 visible rows the top index becomes 12.
  list.MakeVisible(15);
  EXPECT_EQ(list.TopIndex(), 15 - list.VisibleRowCount() + 1);
  const int top = list.TopIndex();
  // Row 14 is already visible, so the top index does not change.
  list.MakeVisible(15 - 1);
  EXPECT_EQ(list.TopIndex(), top);
  // Row 2 lies above the view, so it becomes the top row.
  list.MakeVisible(2);
  EXPECT_EQ(list.TopIndex(), 2);
}

TEST_F(MarkupListBoxTest, AShortListCannotScroll) {
  while (list.Count() > 2) list.DeleteItem(2);
  EXPECT_EQ(list.verticalScrollBar()->maximum(), 0);
  list.SetTopIndex(1);
  EXPECT_EQ(list.TopIndex(), 0);
}

// Sum of the absolute channel differences, from 0 for equal colours up to 765.
int Distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST_F(MarkupListBoxTest, TheSelectedRowIsAFramedGradientFromStartToEnd) {
  const QColor background(0x0B, 0x18, 0x30), start(0xDC, 0xE8, 0xF6), end(0x2C, 0x64, 0xA6),
      border(0xFF, 0x80, 0x00);
  list.SetBackgroundColour(background);
  list.SetSelectionStartColour(start);
  list.SetSelectionEndColour(end);
  list.SetSelectionBorderColour(border);
  list.SetItemIndex(1);
  // The grab is of the whole list, not only the viewport, so the scroll bar area is included. This
  // is why x is asserted to lie inside the viewport.
  const QImage image = list.grab().toImage();
  const QRect row = list.ItemRect(1);
  const int x = row.right() - 14;  // right of the short texts, left of the scroll bar
  ASSERT_LT(x, list.viewport()->width());
  // The border colour is on the first and last pixel lines of the selected row.
  EXPECT_EQ(image.pixelColor(x, row.top()), border);
  EXPECT_EQ(image.pixelColor(x, row.bottom()), border);
  // Two pixels under the top border the gradient is near its start. Three quarters of the way down
  // it is within 40 of the end colour.
  const QColor top = image.pixelColor(x, row.top() + 2);
  const QColor bottom = image.pixelColor(x, row.top() + row.height() * 3 / 4);
  EXPECT_LT(Distance(top, start), Distance(bottom, start)) << "the top leans to the start colour";
  EXPECT_LT(Distance(bottom, end), 40) << "the lower half is the end colour";
  EXPECT_EQ(image.pixelColor(x, list.ItemRect(0).center().y()), background);
  EXPECT_EQ(image.pixelColor(x, list.ItemRect(2).center().y()), background);
}

TEST_F(MarkupListBoxTest, TheSelectedRowTakesTheSelectionTextColour) {
  const QColor select(0xFF, 0x00, 0xFF);
  list.SetSelectionTextColour(select);
  list.SetItemIndex(0);
  const QImage image = list.grab().toImage();
  // Counts pixels within 30 of the selection text colour in the first 80 pixels of a row.
  auto count = [&](int index) {
    int n = 0;
    const QRect r = list.ItemRect(index);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x < r.left() + 80; ++x) n += Distance(image.pixelColor(x, y), select) < 30;
    return n;
  };
  EXPECT_GT(count(0), 10);
  // Row 1 is not selected, so none of its text uses the selection colour.
  EXPECT_EQ(count(1), 0);
}

TEST_F(MarkupListBoxTest, TenThousandRowsScrollToTheEnd) {
  list.Clear();
  for (int i = 0; i < 10000; ++i) list.AddItem(Row(i));
  // Every row is added before the event loop runs, so MakeVisible must work on the full 10000-row
  // range.
  list.SetItemIndex(9999);
  list.MakeVisible(9999);
  EXPECT_EQ(list.TopIndex(), 10000 - list.VisibleRowCount());
  // The centre of the last row's rect maps back to index 9999 after the scroll.
  EXPECT_EQ(list.ItemAtPos(list.ItemRect(9999).center()), 9999);
  EXPECT_FALSE(list.grab().isNull());
}

}  // namespace
}  // namespace orve
