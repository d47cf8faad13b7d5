#pragma once
// Containers of layout cells: the group (row, column or layer stack, which
// a row or column can wrap onto several lines) and its base, which the
// table shares. Each child is kept with the container's own copy of its
// options; changing them re-lays out the container.

#include <list>
#include <vector>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Layout/LayoutCell.h"

namespace Vexlo::Layout {

enum ELayoutType : int32_t { kLayoutRow = 0, kLayoutColumn = 1, kLayoutStack = 2 };

class IGroupLayoutCell : public virtual ILayoutCell {
public:
  // Ownership 1: the container destroys the child. Answers the
  // container's copy of the options, or null for a refused child.
  virtual ILayoutOptions* AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership) = 0;
  virtual void RemoveCell(ILayoutCell* cell, bool destroy) = 0;
  // The next AddCell inserts after this child; null: at the front.
  virtual void SetInsertionPoint(ILayoutCell* cell) = 0;
  virtual ILayoutCell* GetInsertionPoint() = 0;
  virtual void SetAutoWidth(bool automatic) = 0;
  virtual void SetAutoHeight(bool automatic) = 0;
  // The size in a dimension whose automatic flag is off.
  virtual void SetRequestedSize(const Core::C2DSize& size) = 0;
  virtual void SetInternalAlign(int hAlign, int vAlign) = 0;
  virtual void SetInternalHAlign(Core::Align::EHAlign align) = 0;
  virtual Core::Align::EHAlign GetInternalHAlign() const = 0;
  virtual void SetInternalVAlign(Core::Align::EVAlign align) = 0;
  virtual Core::Align::EVAlign GetInternalVAlign() const = 0;
  virtual void SetHMargin(int margin) = 0;
  virtual int GetHMargin() const = 0;
  virtual void SetVMargin(int margin) = 0;
  virtual int GetVMargin() const = 0;
};

// One child of a container with the container's copy of its options.
struct CLayoutChild {
  CLayoutChild(ILayoutCell* cell, int ownership) : cell(cell), ownership(ownership) {}
  ILayoutCell* cell;
  CLayoutOptions options;
  int ownership;
  bool IsDisplayed() const { return cell != nullptr && cell->IsDisplayed(); }
};
using LayoutChildren = std::list<CLayoutChild>;

class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell {
public:
  CBaseGroupLayoutCell(int hMargin, int vMargin);

  void UpdateSize() override;

  void SetInternalAlign(int hAlign, int vAlign) override;
  void SetInternalHAlign(Core::Align::EHAlign align) override;
  Core::Align::EHAlign GetInternalHAlign() const override { return m_internalHAlign; }
  void SetInternalVAlign(Core::Align::EVAlign align) override;
  Core::Align::EVAlign GetInternalVAlign() const override { return m_internalVAlign; }
  void SetAutoWidth(bool automatic) override;
  virtual void SetAutoSize(bool width, bool height);
  void SetAutoHeight(bool automatic) override;
  void SetRequestedSize(const Core::C2DSize& size) override;
  void SetHMargin(int margin) override;
  int GetHMargin() const override { return m_hMargin; }
  void SetVMargin(int margin) override;
  int GetVMargin() const override { return m_vMargin; }
  virtual void MeasureContent(bool update) = 0;
  // The size with which a child counts in the measuring: a dimension given
  // as a fraction counts as the child's minimum, being the container's to
  // set.
  virtual Core::C2DSize GetChildMeasureSize(CLayoutChild& child, bool update);

  bool IsAutoWidth() const { return m_autoWidth; }
  bool IsAutoHeight() const { return m_autoHeight; }
  Core::C2DSize GetRequestedSize() const { return m_requestedSize; }
  Core::C2DSize GetContentSize() const { return m_contentSize; }

protected:
  void OnOptionsChanged() { Update(); }
  // Adds the entry's relayout registration; RemoveOptionsListener drops it.
  void ListenToOptions(CLayoutChild& child) { child.options.GetChangedEvent().AddListener(&m_relayout); }
  void RemoveOptionsListener(CLayoutChild& child) { child.options.GetChangedEvent().RemoveListenerAll(&m_relayout); }
  // Suspends the notifications of the cells, answering their earlier
  // states in order; RestoreNotifications gives them back.
  static std::vector<bool> SuspendNotifications(LayoutChildren& children);
  static void RestoreNotifications(LayoutChildren& children, const std::vector<bool>& states);

  Core::TCommand<CBaseGroupLayoutCell> m_relayout{this, &CBaseGroupLayoutCell::OnOptionsChanged};
  int m_hMargin;
  int m_vMargin;
  Core::C2DSize m_requestedSize;
  Core::Align::EHAlign m_internalHAlign = Core::Align::kLeft;
  Core::Align::EVAlign m_internalVAlign = Core::Align::kTop;
  bool m_autoWidth = true;
  bool m_autoHeight = true;
  Core::C2DSize m_contentSize;
};

class CGroupLayoutCell : public CBaseGroupLayoutCell {
public:
  CGroupLayoutCell(int requestedWidth, int requestedHeight, int hMargin, int vMargin, int spacing, int layoutType);
  CGroupLayoutCell(const Core::C2DSize& requestedSize, int hMargin, int vMargin, int spacing, int layoutType);
  ~CGroupLayoutCell() override;

  ILayoutOptions* AddCell(ILayoutCell* cell, const ILayoutOptions& options, int ownership) override;
  void RemoveCell(ILayoutCell* cell, bool destroy) override;
  void SetInsertionPoint(ILayoutCell* cell) override;
  ILayoutCell* GetInsertionPoint() override;
  void SetSpacing(int spacing);
  int GetSpacing() const { return m_spacing; }
  void SetLayoutType(int type);
  int GetLayoutType() const { return m_layoutType; }
  void SetReflow(bool reflow);
  bool GetReflow() const { return m_reflow; }

  void RemoveAllCells() override;
  void Arrange(const Core::C2DPoint& position, const Core::C2DPoint& relativePosition) override;
  void SetLayoutEnabled(bool enabled) override;
  bool EnableNotifications(bool enable) override;
  void MeasureContent(bool update) override;

  const LayoutChildren& GetChildren() const { return m_children; }

protected:
  // Arranges the children, the group already placed: origin is the
  // group's arranged position plus its offset.
  void ArrangeChildren(const Core::C2DPoint& origin);

private:
  void MeasureLine(bool update, bool horizontal);
  void MeasureReflow(bool update, bool horizontal);
  void MeasureStack(bool update);
  bool ApplyFractions(float& totalFlex);
  bool ApplyFlex(float totalFlex);
  void PlaceLine(const Core::C2DPoint& origin, const Core::C2DPoint& delta, bool horizontal);
  void PlaceStack(const Core::C2DPoint& origin, const Core::C2DPoint& delta);
  void PlaceReflow(const Core::C2DPoint& origin, const Core::C2DPoint& delta, bool horizontal);

  LayoutChildren m_children;
  LayoutChildren::iterator m_insertionPoint;
  int m_spacing;
  int m_layoutType;
  bool m_reflow = false;
};

}  // namespace Vexlo::Layout
