#pragma once
// Layout cells: rectangles that compute their size from their content
// (bottom-up) and are then placed by their container (top-down). A change
// that can alter a size ends in Update on the cell concerned, which climbs
// the tree until a cell keeps its size and re-arranges that cell's subtree
// in place.

#include "Vexlo/Core/Align.h"
#include "Vexlo/Core/Dirty.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Geometry.h"
#include "Vexlo/Graphics/I2DGraphics.h"

namespace Vexlo::Layout {

class IGroupLayoutCell;

// How a container places one child.
class ILayoutOptions {
public:
  virtual void SetVAlign(Core::Align::EVAlign align) = 0;
  virtual void SetHAlign(Core::Align::EHAlign align) = 0;
  virtual void SetHPosition(int position) = 0;
  virtual void SetVPosition(int position) = 0;
  // Fractions of the parent's inner width and height; below 0 unset.
  virtual void SetWidth(float fraction) = 0;
  virtual void SetHeight(float fraction) = 0;
  virtual void SetFlex(float flex) = 0;
  virtual Core::Align::EVAlign GetVAlign() const = 0;
  virtual Core::Align::EHAlign GetHAlign() const = 0;
  virtual int GetHPosition() const = 0;
  virtual int GetVPosition() const = 0;
  virtual float GetWidth() const = 0;
  virtual float GetHeight() const = 0;
  virtual float GetFlex() const = 0;
  virtual Core::IEventProvider& GetChangedEvent() = 0;
  virtual ~ILayoutOptions() = default;
};

class CLayoutOptions : public ILayoutOptions {
public:
  CLayoutOptions() = default;
  CLayoutOptions(const CLayoutOptions&) = delete;
  CLayoutOptions& operator=(const CLayoutOptions&) = delete;

  void SetVAlign(Core::Align::EVAlign align) override;
  void SetHAlign(Core::Align::EHAlign align) override;
  // An explicit position overrides the alignment on its axis; nothing
  // clears it again.
  void SetHPosition(int position) override;
  void SetVPosition(int position) override;
  void SetWidth(float fraction) override;
  void SetHeight(float fraction) override;
  void SetFlex(float flex) override;
  Core::Align::EVAlign GetVAlign() const override { return m_vAlign; }
  Core::Align::EHAlign GetHAlign() const override { return m_hAlign; }
  int GetHPosition() const override { return m_position.x; }
  int GetVPosition() const override { return m_position.y; }
  float GetWidth() const override { return m_width; }
  float GetHeight() const override { return m_height; }
  float GetFlex() const override { return m_flex; }
  Core::IEventProvider& GetChangedEvent() override { return m_changed; }

  bool IsHPositionSet() const { return m_hPositionSet; }
  bool IsVPositionSet() const { return m_vPositionSet; }
  // The seven values (and whether the positions are set), not the
  // listeners; nothing is notified.
  void CopyValues(const ILayoutOptions& source);

private:
  Core::Align::EHAlign m_hAlign = Core::Align::kHCenter;
  Core::Align::EVAlign m_vAlign = Core::Align::kVCenter;
  Core::C2DPoint m_position;
  bool m_hPositionSet = false;
  bool m_vPositionSet = false;
  float m_width = -1.0f;
  float m_height = -1.0f;
  float m_flex = 0.0f;
  Core::CEventProvider m_changed;
};

class ILayoutCell : public virtual Graphics::I2DSize {
public:
  // Proposes a size; the cell applies its fixed dimensions and bounds.
  void SetSize(const Core::C2DSize& size) override = 0;
  virtual void RemoveAllCells() = 0;
  // Lays the cell out as a root at the position.
  virtual void Layout(const Core::C2DPoint& position) = 0;
  virtual void Layout() = 0;
  virtual void UpdateSize() = 0;
  virtual void Arrange(const Core::C2DPoint& position, const Core::C2DPoint& relativePosition) = 0;
  virtual bool HasParent() const = 0;
  virtual void SetParent(IGroupLayoutCell* parent, ILayoutOptions* options) = 0;
  // Leaves the parent without being destroyed.
  virtual void Detach() = 0;
  virtual void SetDisplay(bool display) = 0;
  virtual bool IsDisplayed() const = 0;
  // Displayed, and every ancestor displayed.
  virtual bool IsVisible() const = 0;
  virtual void SetLayoutEnabled(bool enabled) = 0;
  virtual bool IsLayoutEnabled() const = 0;
  // Marks the cell dirty and re-lays out as far up as needed.
  virtual void Update() = 0;
  // Answers the previous state.
  virtual bool EnableNotifications(bool enable) = 0;
  // Relative to the parent's content origin.
  virtual Core::C2DPoint GetPosition() const = 0;
  virtual Core::IEventProvider& GetPositionChangedEvent() = 0;
  virtual void SetFixedSize(const Core::C2DSize& size) = 0;
  // These two use one component of the size.
  virtual void SetFixedHeight(const Core::C2DSize& size) = 0;
  virtual void SetFixedWidth(const Core::C2DSize& size) = 0;
  // A component below 0 means no bound.
  virtual void SetMaximumSize(const Core::C2DSize& size) = 0;
  virtual Core::C2DSize GetMaximumSize() const = 0;
  virtual void SetMinimumSize(const Core::C2DSize& size) = 0;
  virtual Core::C2DSize GetMinimumSize() const = 0;
  virtual Core::C2DVector GetOffset() const = 0;
  virtual void SetOffset(const Core::C2DVector& offset) = 0;
};

class CLayoutCell : public virtual ILayoutCell {
public:
  CLayoutCell();
  CLayoutCell(const CLayoutCell&) = delete;
  CLayoutCell& operator=(const CLayoutCell&) = delete;

  Core::C2DSize GetSize() const override { return m_size; }
  Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
  void SetSize(const Core::C2DSize& size) override;
  void Layout(const Core::C2DPoint& position) override;
  void Layout() override;
  bool HasParent() const override { return m_parent != nullptr; }
  void SetParent(IGroupLayoutCell* parent, ILayoutOptions* options) override;
  void Detach() override;
  void SetDisplay(bool display) override;
  bool IsDisplayed() const override { return m_display; }
  bool IsVisible() const override;
  void SetLayoutEnabled(bool enabled) override;
  bool IsLayoutEnabled() const override { return m_layoutEnabled; }
  void Update() override;
  bool EnableNotifications(bool enable) override;
  Core::C2DPoint GetPosition() const override { return m_relativePosition; }
  Core::IEventProvider& GetPositionChangedEvent() override { return m_positionChanged; }
  void SetFixedSize(const Core::C2DSize& size) override;
  void SetFixedHeight(const Core::C2DSize& size) override;
  void SetFixedWidth(const Core::C2DSize& size) override;
  void SetMaximumSize(const Core::C2DSize& size) override;
  Core::C2DSize GetMaximumSize() const override { return m_maximumSize; }
  void SetMinimumSize(const Core::C2DSize& size) override;
  Core::C2DSize GetMinimumSize() const override { return m_minimumSize; }
  Core::C2DVector GetOffset() const override { return m_offset; }
  void SetOffset(const Core::C2DVector& offset) override;

  // Called after the size was set explicitly (a fixed size).
  virtual void OnSizeChanged();
  // For the containers: stores the relative position, notifying a change.
  void SetPosition(const Core::C2DPoint& relativePosition);
  Core::C2DPoint GetArrangedPosition() const { return m_arrangedPosition; }

protected:
  bool IsWidthFixed() const { return m_widthFixed; }
  bool IsHeightFixed() const { return m_heightFixed; }
  bool IsDirty() const { return m_dirty.IsDirty(); }
  void ClearDirty() { m_dirty.ClearDirty(); }
  IGroupLayoutCell* GetParentCell() const { return m_parent; }
  void SetArrangedPosition(const Core::C2DPoint& position) { m_arrangedPosition = position; }
  // Arrange at the place of the last arrange.
  void ArrangeInPlace() { Arrange(m_arrangedPosition, m_relativePosition); }

private:
  Core::CDirty m_dirty;
  Core::C2DVector m_offset;
  Core::C2DPoint m_arrangedPosition;
  Core::C2DPoint m_relativePosition;
  Core::C2DSize m_size;
  Core::C2DPoint m_savedPosition;
  Core::C2DSize m_savedSize;
  IGroupLayoutCell* m_parent = nullptr;
  ILayoutOptions* m_options = nullptr;
  mutable Core::CEventProvider m_sizeChanged;
  Core::CEventProvider m_positionChanged;
  bool m_notificationsEnabled = true;
  bool m_layoutEnabled = false;
  bool m_display = true;
  bool m_displayChanged = false;
  bool m_widthFixed = false;
  bool m_heightFixed = false;
  Core::C2DSize m_maximumSize{-1, -1};
  Core::C2DSize m_minimumSize{-1, -1};
};

}  // namespace Vexlo::Layout
