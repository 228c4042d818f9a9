// The current-colour marks of the playlist's rows follow their rows through
// deletions and exchanges.
#include "playlist/RowMarks.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orve {
namespace {

// Starting at -1 catches a mark that moved above row 0. Eight rows cover every row the cases use,
// the highest being 6.
std::vector<int> Marked(const RowMarks& marks, int rows = 8) {
  std::vector<int> marked;
  for (int i = -1; i < rows; ++i)
    if (marks.Has(i)) marked.push_back(i);
  return marked;
}

struct Case {
  const char* name;
  std::function<void(RowMarks&)> change;
  std::vector<int> marked;
};

// Marks are on or off rather than counted: two sets and one clear leave nothing. Deleting a row
// above a mark moves the mark up one, and deleting the marked row drops only its mark, so 3 and 5
// become {4}. Exchanging carries a mark with its row whichever argument it is, while two marked
// rows stay both marked.
TEST(RowMarks, FollowTheirRows) {
  const Case cases[] = {
      {"set", [](RowMarks& m) { m.Set(3, true); }, {3}},
      {"set twice, cleared once", [](RowMarks& m) { m.Set(3, true); m.Set(3, true); m.Set(3, false); }, {}},
      {"two rows", [](RowMarks& m) { m.Set(5, true); m.Set(1, true); }, {1, 5}},
      {"row above deleted", [](RowMarks& m) { m.Set(3, true); m.Removed(1); }, {2}},
      {"row below deleted", [](RowMarks& m) { m.Set(3, true); m.Removed(4); }, {3}},
      {"marked row deleted", [](RowMarks& m) { m.Set(3, true); m.Set(5, true); m.Removed(3); }, {4}},
      {"exchanged with a plain row", [](RowMarks& m) { m.Set(3, true); m.Exchanged(3, 6); }, {6}},
      {"exchanged the other way", [](RowMarks& m) { m.Set(3, true); m.Exchanged(0, 3); }, {0}},
      {"two marked exchanged", [](RowMarks& m) { m.Set(3, true); m.Set(4, true); m.Exchanged(3, 4); }, {3, 4}},
      {"neither marked", [](RowMarks& m) { m.Set(3, true); m.Exchanged(1, 2); }, {3}},
      {"cleared", [](RowMarks& m) { m.Set(3, true); m.Set(2, true); m.Clear(); }, {}},
  };
  for (const Case& c : cases) {
    // A fresh RowMarks for each case keeps one case's marks from leaking into the next.
    RowMarks marks;
    c.change(marks);
    EXPECT_EQ(Marked(marks), c.marked) << c.name;
  }
}

}  // namespace
}  // namespace orve
