/*
 * Keeps the marked rows in an ascending vector, searched by binary search; Removed and Exchanged
 * move marks through Set.
 */
#include "playlist/RowMarks.h"

#include <algorithm>

namespace orve {

bool RowMarks::Has(int row) const { return std::binary_search(rows_.begin(), rows_.end(), row); }

void RowMarks::Set(int row, bool marked) {
  const auto at = std::lower_bound(rows_.begin(), rows_.end(), row);
  const bool has = at != rows_.end() && *at == row;
  if (marked && !has) rows_.insert(at, row);
  if (!marked && has) rows_.erase(at);
}

void RowMarks::Removed(int row) {
  Set(row, false);
  for (int& r : rows_) {
    // Every later row moves up by one, which keeps the vector ascending without sorting it again.
    if (r > row) --r;
  }
}

void RowMarks::Exchanged(int first, int second) {
  const bool a = Has(first);
  const bool b = Has(second);
  Set(first, b);
  Set(second, a);
}

}  // namespace orve
