/*
 * Lays out child cells in rows and columns: a column is as wide as its widest displayed cell, and
 * a row's height is fixed, a fraction of the table's or taken from its cells. AddRow and AddCell
 * insert at a pair of iterators that also define the current row, and removals move these off
 * erased elements. MeasureContent derives column widths, row heights and the content size; Arrange
 * then applies fractions, hands out flex, measuring again after each step that changed something,
 * and places the cells. The table owns its rows, and its cells where ownership is 1. Adding or
 * removing rows and cells ends in Update, so bulk edits cost less with layout off.
 */
#include "Vexlo/Layout/TableLayoutCell.h"

#include <algorithm>
#include <cmath>

namespace Vexlo::Layout {

using Core::C2DPoint;
using Core::C2DSize;

namespace {

// Halves round away from zero, 2.5 to 3 and -2.5 to -3, whereas FractionOf truncates: 0.5 of 25 is
// 12.
int RoundAway(float value) { return static_cast<int>(std::lround(value)); }
int FractionOf(float fraction, int extent) { return static_cast<int>(fraction * static_cast<float>(extent)); }

// Gives the coordinate of an item of the given size in a box. With start 10, box 50 and size 20,
// alignments 0, 1 and 2 give 10, 25 and 40. An item larger than its box overhangs it: size 60
// centred there starts at 5.
int AlignedIn(int alignment, int start, int box, int size) {
  switch (alignment) {
    case 0: return start;
    case 1: return start + (box - size) / 2;
    case 2: return start + box - size;
    default: return 0;
  }
}

}  // namespace

CTableLayoutCell::CTableLayoutCell(int requestedWidth, int requestedHeight, int hMargin, int vMargin, int hSpacing,
                                   int vSpacing)
    : CBaseGroupLayoutCell(hMargin, vMargin), m_hSpacing(hSpacing), m_vSpacing(vSpacing) {
  m_requestedSize = C2DSize(requestedWidth, requestedHeight);
  // In an empty list this is also the beginning, which means no current row, so AddCell refuses
  // cells until a row is added.
  m_rowInsertion = m_rows.end();
}

CTableLayoutCell::~CTableLayoutCell() {
  // With layout off, the Update at the end of RemoveAllCells just marks the table dirty instead of
  // measuring and arranging during destruction.
  SetLayoutEnabled(false);
  RemoveAllCells();
}

// The current row is the one before the insertion iterator, so a new row goes directly after it.
// An iterator at the beginning means there is none.
CTableLayoutCell::CRow* CTableLayoutCell::CurrentRow() {
  return m_rowInsertion == m_rows.begin() ? nullptr : *std::prev(m_rowInsertion);
}

// Selecting a row also moves the cell insertion point to its end. Without a current row
// m_cellInsertion is left alone and must not be used.
void CTableLayoutCell::MakeCurrent(Rows::iterator after) {
  m_rowInsertion = after;
  if (CRow* row = CurrentRow())
    m_cellInsertion = row->cells.end();
}

ITableLayoutRow* CTableLayoutCell::GetCurrentRow() { return CurrentRow(); }

// Hidden cells count too, so showing one later needs no new column.
int CTableLayoutCell::LargestCellCount() const {
  int largest = 0;
  for (const CRow* row : m_rows)
    largest = std::max(largest, row->cellCount);
  return largest;
}

void CTableLayoutCell::DestroyRow(CRow* row) {
  for (CLayoutChild& child : row->cells) {
    // The registration is dropped while the entry still exists, since it refers to the table's own
    // relayout command. Taking the row out of m_rows is the caller's task.
    RemoveOptionsListener(child);
    if (child.ownership == 1)
      delete child.cell;
  }
  delete row;
}

ITableLayoutRow* CTableLayoutCell::AddRow(float heightFraction, int height, float flex) {
  auto* row = new CRow(*this, heightFraction, height, flex);
  auto it = m_rows.insert(m_rowInsertion, row);
  MakeCurrent(std::next(it));
  ++m_rowCount;
  Update();
  return row;
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row) {
  auto it = std::find(m_rows.begin(), m_rows.end(), row);
  if (it != m_rows.end()) {
    CRow* removed = *it;
    m_rows.erase(it);
    // Only a row with the largest cell count can lower the column count when it goes; for other
    // rows the scan is skipped.
    if (removed->cellCount >= m_columnCount)
      m_columnCount = LargestCellCount();
    --m_rowCount;
    DestroyRow(removed);
    Update();
  }
  // The erased row may have been the one the iterator stood on, so the position is reset. The last
  // remaining row becomes current, also when the given row was not found.
  MakeCurrent(m_rows.end());
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row) {
  if (row != nullptr && row == CurrentRow())
    return;
  // Null leaves no current row: the next AddRow inserts at the front. A row that is not in the
  // table has the same effect below.
  if (row == nullptr) {
    if (CurrentRow() != nullptr)
      MakeCurrent(m_rows.begin());
    return;
  }
  auto it = std::find(m_rows.begin(), m_rows.end(), row);
  MakeCurrent(it == m_rows.end() ? m_rows.begin() : std::next(it));
}

ILayoutOptions* CTableLayoutCell::AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership) {
  CRow* row = CurrentRow();
  if (cell == nullptr || row == nullptr)
    return nullptr;
  auto entry = row->cells.emplace(m_cellInsertion, cell, ownership);
  entry->options.CopyValues(options);
  // The cell keeps a pointer to the entry's options. It holds until the entry is erased, because
  // list elements do not move when others are inserted or removed.
  cell->SetParent(this, &entry->options);
  ++row->cellCount;
  m_columnCount = std::max(m_columnCount, row->cellCount);
  Update();
  ListenToOptions(*entry);
  m_cellInsertion = std::next(entry);
  return &entry->options;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool destroy) {
  for (CRow* row : m_rows) {
    auto it = std::find_if(row->cells.begin(), row->cells.end(), [&](const CLayoutChild& c) { return c.cell == cell; });
    if (it == row->cells.end())
      continue;
    RemoveOptionsListener(*it);
    if (it->ownership == 1 && destroy)
      delete it->cell;
    row->cells.erase(it);
    --row->cellCount;
    m_columnCount = LargestCellCount();
    // The insertion iterator may have pointed at the erased entry, so it is set anew. In another
    // row it is unaffected.
    if (row == CurrentRow())
      m_cellInsertion = row->cells.end();
    Update();
    return;
  }
}

void CTableLayoutCell::SetInsertionPoint(ILayoutCell* cell) {
  if (GetInsertionPoint() == cell)
    return;
  // Null means the front of the current row; the row itself does not change.
  if (cell == nullptr) {
    if (CRow* row = CurrentRow())
      m_cellInsertion = row->cells.begin();
    return;
  }
  for (auto rowIt = m_rows.begin(); rowIt != m_rows.end(); ++rowIt) {
    CRow* row = *rowIt;
    auto it = std::find_if(row->cells.begin(), row->cells.end(), [&](const CLayoutChild& c) { return c.cell == cell; });
    if (it == row->cells.end())
      continue;
    // The cell's row becomes current as well, because both iterators must refer to the same row.
    // MakeCurrent would put the insertion point at the row's end instead of after this cell.
    m_rowInsertion = std::next(rowIt);
    m_cellInsertion = std::next(it);
    return;
  }
  MakeCurrent(m_rows.end());
}

ILayoutCell* CTableLayoutCell::GetInsertionPoint() {
  CRow* row = CurrentRow();
  if (row == nullptr || m_cellInsertion == row->cells.begin())
    return nullptr;
  return std::prev(m_cellInsertion)->cell;
}

void CTableLayoutCell::RemoveAllCells() {
  for (CRow* row : m_rows)
    DestroyRow(row);
  m_rows.clear();
  m_columnCount = 0;
  m_rowCount = 0;
  m_columnWidths.clear();
  m_rowHeights.clear();
  MakeCurrent(m_rows.end());
  Update();
}

void CTableLayoutCell::SetLayoutEnabled(bool enabled) {
  // The table's flag goes first, so a dirty child that is enabled next can pass its Update up to a
  // table that already reacts.
  CLayoutCell::SetLayoutEnabled(enabled);
  for (CRow* row : m_rows)
    for (CLayoutChild& child : row->cells)
      child.cell->SetLayoutEnabled(enabled);
}

bool CTableLayoutCell::EnableNotifications(bool enable) {
  // The answer is the table's own earlier state; the cells all take the new one, whatever theirs
  // was.
  const bool previous = CLayoutCell::EnableNotifications(enable);
  for (CRow* row : m_rows)
    for (CLayoutChild& child : row->cells)
      child.cell->EnableNotifications(enable);
  return previous;
}

// With update set, heights are measured afresh and fraction rows count as 0. Without it, the
// heights Arrange has computed for fraction rows are kept. A table without columns returns before
// the vectors are sized, which Arrange relies on to recognise rows without cells.
void CTableLayoutCell::MeasureContent(bool update) {
  if (m_columnCount == 0)
    return;
  m_columnWidths.assign(static_cast<size_t>(m_columnCount), 0);
  if (m_rowHeights.size() != static_cast<size_t>(m_rowCount))
    m_rowHeights.resize(static_cast<size_t>(m_rowCount), 0);
  size_t index = 0;
  for (CRow* row : m_rows) {
    int& rowHeight = m_rowHeights[index++];
    if (row->IsAuto())
      rowHeight = 0;
    size_t column = 0;
    for (CLayoutChild& child : row->cells) {
      // A hidden cell does not advance the column, so the cells after it move one column to the
      // left.
      if (!child.IsDisplayed())
        continue;
      const C2DSize s = GetChildMeasureSize(child, update);
      m_columnWidths[column] = std::max(m_columnWidths[column], s.width);
      if (row->IsAuto())
        rowHeight = std::max(rowHeight, s.height);
      ++column;
    }
    if (row->IsFixed())
      rowHeight = row->height;
    else if (row->IsFraction() && update)
      rowHeight = 0;
  }
  // Column widths 30 and 50 with spacing 5 and margin 10 give 5 + 20 + 80 = 105.
  int width = (m_columnCount - 1) * m_hSpacing + 2 * m_hMargin;
  for (int w : m_columnWidths)
    width += w;
  int height = (m_rowCount - 1) * m_vSpacing + 2 * m_vMargin;
  index = 0;
  for (CRow* row : m_rows) {
    const int rowHeight = m_rowHeights[index++];
    // Fraction rows add nothing in the first pass because their height depends on the table's,
    // which is only known in Arrange.
    if (row->IsFixed())
      height += row->height;
    else if (update)
      height += row->IsAuto() ? rowHeight : 0;
    else if (row->heightFraction != 0.0f)
      height += rowHeight;
  }
  m_contentSize = C2DSize(width, height);
}

void CTableLayoutCell::Arrange(const C2DPoint& position, const C2DPoint& relativePosition) {
  SetArrangedPosition(position);
  SetPosition(relativePosition);
  const Core::C2DVector offset = GetOffset();
  const C2DPoint origin(position.x + offset.x, position.y + offset.y);
  // Added to an absolute coordinate, this gives the position relative to the content origin,
  // inside offset and margin.
  const C2DPoint delta(-origin.x - m_hMargin, -origin.y - m_vMargin);
  std::vector<std::vector<bool>> states;
  states.reserve(m_rows.size());
  // One list of states per row, in row order; restore pairs them by index, so the rows must not
  // change until it has run.
  for (CRow* row : m_rows)
    states.push_back(SuspendNotifications(row->cells));
  auto restore = [&] {
    size_t index = 0;
    for (CRow* row : m_rows)
      RestoreNotifications(row->cells, states[index++]);
  };
  const auto countsMatch = [&] {
    return m_columnWidths.size() == static_cast<size_t>(m_columnCount) &&
           m_rowHeights.size() == static_cast<size_t>(m_rowCount);
  };
  // Rows or cells were added or removed since the last measuring, and the loops below index both
  // vectors by row and column.
  if (!countsMatch())
    MeasureContent(true);
  if (!countsMatch()) {
    restore();  // rows without cells: nothing to place
    return;
  }

  // Fractions: rows of the table's height, cells of its width and of
  // their row's height.
  std::vector<float> columnFlex(static_cast<size_t>(m_columnCount), 0.0f);
  float totalRowFlex = 0.0f;
  bool changed = false;
  size_t index = 0;
  for (CRow* row : m_rows) {
    int& rowHeight = m_rowHeights[index++];
    const C2DSize size = GetSize();
    // A fraction refers to the height between the margins: 0.25 of a table 220 high with margin 10
    // gives 50. The row's height is settled before its cells, whose height fractions depend on it.
    if (row->IsFraction()) {
      const int height = FractionOf(row->heightFraction, size.height - 2 * m_vMargin);
      changed = changed || height != rowHeight;
      rowHeight = height;
    }
    size_t column = 0;
    for (CLayoutChild& child : row->cells) {
      if (!child.IsDisplayed())
        continue;
      const C2DSize c = child.cell->GetSize();
      C2DSize wanted = c;
      // The base is the table's inner width, not the column's, which in turn grows to fit the cell
      // when measured again.
      if (child.options.GetWidth() >= 0.0f)
        wanted.width = FractionOf(child.options.GetWidth(), size.width - 2 * m_hMargin);
      if (child.options.GetHeight() >= 0.0f)
        wanted.height = FractionOf(child.options.GetHeight(), rowHeight);
      if (wanted.IsDifferentFrom(c)) {
        child.cell->SetSize(wanted);
        changed = true;
      }
      // A column's flex is the largest among its cells, so it takes part in the sharing as soon as
      // one cell does.
      columnFlex[column] = std::max(columnFlex[column], child.options.GetFlex());
      ++column;
    }
    totalRowFlex += row->flex;
  }
  // Passing true here would set the fraction rows just computed back to 0.
  if (changed)
    MeasureContent(false);

  const C2DSize size = GetSize();
  bool flexed = false;
  if (size.height != m_contentSize.height && totalRowFlex != 0.0f) {
    // The surplus per unit of flex; it is negative when the content is higher than the table, and
    // the rows then shrink.
    const float unit = static_cast<float>(size.height - m_contentSize.height) / totalRowFlex;
    float carried = 0.0f;
    index = 0;
    for (CRow* row : m_rows) {
      int& rowHeight = m_rowHeights[index++];
      if (row->flex == 0.0f)
        continue;
      // The rounding error is carried on so that the shares add up to the surplus. For 10 pixels
      // over three rows of flex 1 they are 3, 4 and 3.
      carried += row->flex * unit;
      const int share = RoundAway(carried);
      rowHeight += share;
      carried -= static_cast<float>(share);
      flexed = true;
    }
  }
  float columnFlexSum = 0.0f;
  for (float f : columnFlex)
    columnFlexSum += f;
  const float cellUnit =
      columnFlexSum != 0.0f ? static_cast<float>(size.width - m_contentSize.width) / columnFlexSum : 0.0f;
  index = 0;
  for (CRow* row : m_rows) {
    const int rowHeight = m_rowHeights[index++];
    // The carry starts anew in each row, since every row divides the same surplus width among its
    // own cells.
    float carried = 0.0f;
    size_t column = 0;
    for (CLayoutChild& child : row->cells) {
      if (!child.IsDisplayed())
        continue;
      const float flex = child.options.GetFlex();
      const C2DSize c = child.cell->GetSize();
      C2DSize wanted = c;
      if (flex != 0.0f) {
        carried += flex * cellUnit;
        const int share = RoundAway(carried);
        carried -= static_cast<float>(share);
        // The cell takes its part of the column's measured width plus its share of the surplus. In
        // a column 60 wide with flex 2 and a unit of 10, a cell of flex 2 becomes 60 + 20 = 80 and
        // one of flex 1 becomes 30 + 10 = 40.
        wanted.width = RoundAway(flex * static_cast<float>(m_columnWidths[column]) / columnFlex[column]) + share;
      }
      // Applied a second time because the flex shares may have changed the row's height.
      if (child.options.GetHeight() >= 0.0f)
        wanted.height = FractionOf(child.options.GetHeight(), rowHeight);
      if (wanted.IsDifferentFrom(c)) {
        child.cell->SetSize(wanted);
        flexed = true;
      }
      ++column;
    }
  }
  if (flexed)
    MeasureContent(false);

  // Placement: each cell in the box of its column and row.
  int y = origin.y + m_vMargin;
  // Whatever difference remains after flex shifts the whole block: 40 spare pixels move it down by
  // 40 at the bottom and by 20 in the centre. At the top it stays put.
  if (size.height != m_contentSize.height) {
    if (m_internalVAlign == Core::Align::kBottom)
      y += size.height - m_contentSize.height;
    else if (m_internalVAlign == Core::Align::kVCenter)
      y += (size.height - m_contentSize.height) / 2;
  }
  int rowStart = origin.x + m_hMargin;
  if (size.width != m_contentSize.width) {
    if (m_internalHAlign == Core::Align::kRight)
      rowStart += size.width - m_contentSize.width;
    else if (m_internalHAlign == Core::Align::kHCenter)
      rowStart += (size.width - m_contentSize.width) / 2;
  }
  index = 0;
  for (CRow* row : m_rows) {
    const int rowHeight = m_rowHeights[index++];
    int x = rowStart;
    size_t column = 0;
    for (CLayoutChild& child : row->cells) {
      // A hidden cell is still arranged, at zero, but uses up neither a column nor any width.
      if (!child.IsDisplayed()) {
        child.cell->Arrange(C2DPoint(), C2DPoint());
        continue;
      }
      const C2DSize c = child.cell->GetSize();
      const int box = m_columnWidths[column];
      const int cx = AlignedIn(child.options.GetHAlign(), x, box, c.width);
      const int cy = AlignedIn(child.options.GetVAlign(), y, rowHeight, c.height);
      // Horizontally from the table's content origin, vertically from the
      // top of the row.
      child.cell->Arrange(C2DPoint(cx, cy), C2DPoint(cx + delta.x, cy - y));
      x += box + m_hSpacing;
      ++column;
    }
    y += rowHeight + m_vSpacing;
  }
  // Runs after the last placement, so cells whose events were on compare their final size and
  // position with those saved at the start.
  restore();
}

}  // namespace Vexlo::Layout
