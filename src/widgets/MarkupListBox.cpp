#include "widgets/MarkupListBox.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

#include "widgets/Painting.h"

namespace orve {

namespace {

constexpr int kLinesPerRow = 2;
constexpr int kRowPadding = 2;  // above and below the two lines
constexpr int kTextIndent = 4;
constexpr int kScrollBarWidth = 10;

}  // namespace

MarkupListBox::MarkupListBox(QWidget* parent) : QAbstractScrollArea(parent), rowPainter_(font()) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent, true);
  viewport()->setMouseTracking(false);
  UpdateGeometry();
  StyleScrollBar();
}

int MarkupListBox::AddItem(const QString& text) {
  InsertItem(Count(), text);
  return Count() - 1;
}

void MarkupListBox::InsertItem(int index, const QString& text) {
  if (index < 0 || index > Count()) return;
  if (!source_) items_.insert(index, text);
  ++count_;
  if (index < count_ - 1) rows_.clear();  // the parsed rows below moved; appending moves none
  ScheduleGeometry();
  if (itemIndex_ >= index) SelectionMoved(itemIndex_ + 1);
}

void MarkupListBox::SetItem(int index, const QString& text) {
  if (index < 0 || index >= Count()) return;
  if (!source_) items_[index] = text;
  rows_.remove(index);
  viewport()->update();
}

void MarkupListBox::DeleteItem(int index) {
  if (index < 0 || index >= Count()) return;
  if (!source_) items_.removeAt(index);
  --count_;
  rows_.clear();
  UpdateGeometry();
  if (itemIndex_ == index)
    SelectionMoved(-1);
  else if (itemIndex_ > index)
    SelectionMoved(itemIndex_ - 1);
}

// The selection keeps its item (or loses it) while indices shift under it.
void MarkupListBox::SelectionMoved(int index) {
  itemIndex_ = index;
  emit currentChanged(index);
}

void MarkupListBox::ExchangeItems(int first, int second) {
  if (first < 0 || second < 0 || first >= Count() || second >= Count() || first == second) return;
  if (!source_) items_.swapItemsAt(first, second);
  // With a source, its own texts have already been exchanged.
  rows_.remove(first);
  rows_.remove(second);
  viewport()->update();
}

void MarkupListBox::Clear() {
  items_.clear();
  count_ = 0;
  rows_.clear();
  UpdateGeometry();
  if (itemIndex_ != -1) SelectionMoved(-1);
}

void MarkupListBox::FitItems() { items_.squeeze(); }

QString MarkupListBox::Item(int index) const {
  if (index < 0 || index >= Count()) return QString();
  return source_ ? source_(index) : items_[index];
}

void MarkupListBox::SetItemSource(ItemSource source) {
  Q_ASSERT_X(count_ == 0, "MarkupListBox", "an item source is set on an empty list");
  source_ = std::move(source);
}

void MarkupListBox::SetItemIndex(int index) {
  if (index < 0 || index >= Count()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  viewport()->update();
  emit currentChanged(index);
}

int MarkupListBox::TopIndex() const { return verticalScrollBar()->value(); }

void MarkupListBox::SetTopIndex(int index) {
  if (geometryDue_) UpdateGeometry();  // the range must hold the rows just added
  verticalScrollBar()->setValue(index);
}

void MarkupListBox::MakeVisible(int index) {
  if (index < 0 || index >= Count()) return;
  const int rows = std::max(1, VisibleRowCount());
  if (index < TopIndex())
    SetTopIndex(index);
  else if (index >= TopIndex() + rows)
    SetTopIndex(index - rows + 1);
}

int MarkupListBox::VisibleRowCount() const { return viewport()->height() / rowHeight_; }

int MarkupListBox::ItemAtPos(const QPoint& pos) const {
  if (pos.x() < 0 || pos.x() >= viewport()->width() || pos.y() < 0 || pos.y() >= viewport()->height())
    return -1;
  const int row = TopIndex() + pos.y() / rowHeight_;
  return row < Count() ? row : -1;
}

QRect MarkupListBox::ItemRect(int index) const {
  return QRect(0, (index - TopIndex()) * rowHeight_, viewport()->width(), rowHeight_);
}

void MarkupListBox::SetBackgroundColour(const QColor& colour) {
  background_ = colour;
  StyleScrollBar();
  viewport()->update();
}

void MarkupListBox::SetTextColour(const QColor& colour) {
  text_ = colour;
  viewport()->update();
}

void MarkupListBox::SetSelectionStartColour(const QColor& colour) {
  selectionStart_ = colour;
  StyleScrollBar();
  viewport()->update();
}

void MarkupListBox::SetSelectionEndColour(const QColor& colour) {
  selectionEnd_ = colour;
  StyleScrollBar();
  viewport()->update();
}

void MarkupListBox::SetSelectionBorderColour(const QColor& colour) {
  selectionBorder_ = colour;
  StyleScrollBar();
  viewport()->update();
}

void MarkupListBox::SetSelectionTextColour(const QColor& colour) {
  selectionText_ = colour;
  viewport()->update();
}

const MarkupRow& MarkupListBox::Row(int index) const {
  auto found = rows_.find(index);
  if (found == rows_.end()) found = rows_.insert(index, ParseMarkup(Item(index)));
  return *found;
}

// Parsed rows are kept for the rows on view; those scrolled away are
// dropped once they outnumber them, so a long scroll keeps no more.
void MarkupListBox::ForgetRowsBeyond(int first, int last) const {
  if (rows_.size() <= 2 * (last - first + 1)) return;
  rows_.removeIf([first, last](const auto& row) { return row.key() < first || row.key() > last; });
}

void MarkupListBox::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), background_);
  const int height = viewport()->height();
  int i = TopIndex();
  for (; i < Count(); ++i) {
    const QRect rect = ItemRect(i);
    if (rect.top() >= height) break;
    const QRectF textBox = QRectF(rect).adjusted(kTextIndent, kRowPadding, -kTextIndent, -kRowPadding);
    if (i == itemIndex_) {
      PaintSelection(painter, rect);
      // A soft shadow keeps the text legible on the bright part of the bar.
      const QColor shadow = paint::WithAlpha(paint::Mix(selectionEnd_, Qt::black, 0.6), 170);
      rowPainter_.Paint(painter, Row(i), textBox.translated(0, 1), kLinesPerRow, shadow, shadow);
      rowPainter_.Paint(painter, Row(i), textBox, kLinesPerRow, text_, selectionText_);
    } else {
      rowPainter_.Paint(painter, Row(i), textBox, kLinesPerRow, text_, QColor());
    }
  }
  ForgetRowsBeyond(TopIndex(), i - 1);
}

// A glass bar from the start colour at the top to the end colour at the
// bottom. The start colour is laid over the end colour as a gloss that fades
// at the middle, so a pale start colour never washes out the title line
// written over it.
QGradientStops MarkupListBox::SelectionStops(const QColor& start, const QColor& end) {
  return {{0, paint::Mix(end, start, 0.42)},
          {0.5, paint::Mix(end, start, 0.16)},
          {0.52, end},
          {1, paint::Mix(end, start, 0.12)}};
}

void MarkupListBox::PaintSelection(QPainter& painter, const QRect& rect) const {
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setStops(SelectionStops(selectionStart_, selectionEnd_));
  painter.fillRect(rect, gradient);
  paint::FillFrame(painter, rect, 1, selectionBorder_);
}

void MarkupListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateGeometry();
}

void MarkupListBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    rowPainter_.SetFont(font());
    UpdateGeometry();
  }
  QAbstractScrollArea::changeEvent(event);
}

// Rows added in a row (a large playlist) set the scroll range once, when the
// event loop next runs: each change of the range lays the scroll area out
// again, which cost more than the rows themselves.
void MarkupListBox::ScheduleGeometry() {
  viewport()->update();
  if (geometryDue_) return;
  geometryDue_ = true;
  QMetaObject::invokeMethod(
      this, [this] { if (geometryDue_) UpdateGeometry(); }, Qt::QueuedConnection);
}

void MarkupListBox::UpdateGeometry() {
  geometryDue_ = false;
  rowHeight_ = std::max(1, int(rowPainter_.LineHeight()) * kLinesPerRow + 2 * kRowPadding);
  QScrollBar* bar = verticalScrollBar();
  const int rows = std::max(1, VisibleRowCount());
  bar->setRange(0, std::max(0, Count() - VisibleRowCount()));
  bar->setPageStep(rows);
  bar->setSingleStep(1);
  viewport()->update();
}

void MarkupListBox::StyleScrollBar() {
  const QColor track = paint::Mix(background_, selectionEnd_, 0.25);
  const QColor handle = selectionEnd_;
  const QColor handleTop = paint::Mix(selectionEnd_, selectionStart_, 0.45);
  verticalScrollBar()->setStyleSheet(
      QStringLiteral("QScrollBar:vertical { background: %1; width: %2px; margin: 0; border: none; }"
                     "QScrollBar::handle:vertical { min-height: 16px; border: 1px solid %3; border-radius: 3px;"
                     " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %4, stop:1 %5); }"
                     "QScrollBar::handle:vertical:hover { border-color: %6; }"
                     "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
                     "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
          .arg(track.name())
          .arg(kScrollBarWidth)
          .arg(paint::Mix(handle, Qt::black, 0.35).name(), handleTop.name(), handle.name(),
               selectionBorder_.name()));
}

void MarkupListBox::scrollContentsBy(int, int) { viewport()->update(); }

void MarkupListBox::keyPressEvent(QKeyEvent* event) {
  event->ignore();
  emit keyPressed(event);
  if (event->isAccepted()) return;
  if (event->modifiers() & ~Qt::KeypadModifier || !MoveSelectionByKey(event->key())) {
    event->ignore();
    return;
  }
  event->accept();
}

// The list's own navigation; false for keys it does not move by.
bool MarkupListBox::MoveSelectionByKey(int key) {
  if (Count() == 0) return false;
  const int last = Count() - 1;
  const int page = std::max(1, VisibleRowCount() - 1);
  const int from = itemIndex_;
  int to = from;
  switch (key) {
    case Qt::Key_Up: to = from < 0 ? 0 : std::max(0, from - 1); break;
    case Qt::Key_Down: to = std::min(last, from + 1); break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = last; break;
    case Qt::Key_PageUp: to = std::max(0, from - page); break;
    case Qt::Key_PageDown: to = std::min(last, std::max(0, from) + page); break;
    default: return false;
  }
  SetItemIndex(to);
  MakeVisible(to);
  return true;
}

void MarkupListBox::mousePressEvent(QMouseEvent* event) {
  const int row = ItemAtPos(event->position().toPoint());
  if (event->button() == Qt::LeftButton) {
    leftDown_ = true;
    if (row >= 0) SetItemIndex(row);
  }
  emit mousePressed(event, row);
}

void MarkupListBox::mouseMoveEvent(QMouseEvent* event) {
  const int row = ItemAtPos(event->position().toPoint());
  if (leftDown_ && (event->buttons() & Qt::LeftButton) && row >= 0) SetItemIndex(row);
  emit mouseMoved(event, row);
}

void MarkupListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) leftDown_ = false;
  emit mouseReleased(event, ItemAtPos(event->position().toPoint()));
}

// The second press of a double click is still a press (it selects, and the
// window sees it), then the double click itself is reported.
void MarkupListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  mousePressEvent(event);
  emit doubleClicked(ItemAtPos(event->position().toPoint()));
}

}  // namespace orve
