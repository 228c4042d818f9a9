#pragma once
// The playlist rows drawn in the current entry's colour. The colour belongs
// to the row: it moves with the row when the list is reordered and goes
// with it when the row is deleted, and a drag finds the current entry again
// by it. Normally one row has it; the rows' texts are built from these marks
// when drawn, so no row keeps a text of its own.

#include <vector>

namespace orve {

class RowMarks {
 public:
  bool Has(int row) const;
  void Set(int row, bool marked);
  void Removed(int row);  // the rows after it move up by one
  void Exchanged(int first, int second);
  void Clear() { rows_.clear(); }

 private:
  std::vector<int> rows_;  // ascending
};

}  // namespace orve
