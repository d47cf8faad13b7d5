#pragma once
// A table: rows of cells, the n-th displayed cell of each row in column n;
// every column as wide as its widest cell, every row as high as its highest
// cell, its fixed height or a fraction of the table. Rows share the free
// height by flex, cells the free width. Cells added through the group
// interface go into the current row.

#include <cstddef>

#include "Vexlo/Layout/GroupLayoutCell.h"

namespace Vexlo::Layout {

class ITableLayoutRow {
public:
  // Takes the row out of its table, destroying it.
  virtual void Remove() = 0;
  virtual ~ITableLayoutRow() = default;
};

class CTableLayoutCell : public CBaseGroupLayoutCell {
public:
  class CRow : public ITableLayoutRow {
  public:
    CRow(CTableLayoutCell& table, float heightFraction, int height, float flex)
        : heightFraction(heightFraction), height(height), flex(flex), table(&table) {}
    void Remove() override { table->RemoveRow(this); }
    bool IsFixed() const { return height >= 0; }
    bool IsFraction() const { return !IsFixed() && heightFraction >= 0.0f; }
    bool IsAuto() const { return height < 0 && heightFraction < 0.0f; }

    LayoutChildren cells;
    float heightFraction;
    int height;
    float flex;
    int cellCount = 0;
    CTableLayoutCell* table;
  };

  CTableLayoutCell(int requestedWidth, int requestedHeight, int hMargin, int vMargin, int hSpacing, int vSpacing);
  ~CTableLayoutCell() override;

  virtual void RemoveRow(ITableLayoutRow* row);
  virtual void SetCurrentRow(ITableLayoutRow* row);
  virtual ITableLayoutRow* GetCurrentRow();
  ILayoutOptions* AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership) override;
  void RemoveCell(ILayoutCell* cell, bool destroy) override;
  void SetInsertionPoint(ILayoutCell* cell) override;
  ILayoutCell* GetInsertionPoint() override;
  // A height fraction or a height below 0 is unset; the new row becomes
  // the current one.
  ITableLayoutRow* AddRow(float heightFraction, int height, float flex);

  void RemoveAllCells() override;
  void Arrange(const Core::C2DPoint& position, const Core::C2DPoint& relativePosition) override;
  void SetLayoutEnabled(bool enabled) override;
  bool EnableNotifications(bool enable) override;
  void MeasureContent(bool update) override;

  int GetColumnCount() const { return m_columnCount; }
  int GetRowCount() const { return m_rowCount; }
  int GetColumnWidth(int column) const { return m_columnWidths[static_cast<std::size_t>(column)]; }
  int GetRowHeight(int row) const { return m_rowHeights[static_cast<std::size_t>(row)]; }

private:
  using Rows = std::list<CRow*>;
  CRow* CurrentRow();
  void MakeCurrent(Rows::iterator after);
  void DestroyRow(CRow* row);
  int LargestCellCount() const;

  int m_hSpacing;
  int m_vSpacing;
  int m_columnCount = 0;
  int m_rowCount = 0;
  std::vector<int> m_columnWidths;
  std::vector<int> m_rowHeights;
  Rows m_rows;
  // Valid while there is a current row: a place in its cells.
  LayoutChildren::iterator m_cellInsertion;
  Rows::iterator m_rowInsertion;
};

}  // namespace Vexlo::Layout
