// Where the elements' cells and widgets go: the parent cell, the parent
// widget (a light widget, or a native one through an adapter), and the
// open lists that create native widgets and attach window-like objects
// once the widgets exist.

#include <memory>
#include <string>

#include "Vexlo/AppEngine/SkinOpenCommands.h"
#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinParser.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Core/NumberText.h"
#include "Vexlo/GUI/LightWidgetAdapter.h"
#include "Vexlo/GUI/WidgetLayoutCell.h"
#include "Vexlo/Layout/GroupLayoutCell.h"

namespace Vexlo::AppEngine {

namespace {

using SkinUIReaders::IsNotFalse;
using SkinUIReaders::IsTrue;

struct CCellSpacing {
  int hMargin;
  int vMargin;
  int spacing;
};

// "margin" is the fallback for both directions, while "spacing" stands alone: margin="6" with
// v_margin="2" gives {6, 2, 0}.
CCellSpacing ReadSpacing(const Containers::IConstNamedAttributes& attributes) {
  const int margin = Containers::GetIntAttribute(attributes, "margin", 0);
  return {Containers::GetIntAttribute(attributes, "h_margin", margin),
          Containers::GetIntAttribute(attributes, "v_margin", margin),
          Containers::GetIntAttribute(attributes, "spacing", 0)};
}

// An absent or unknown layout_type falls through to a column, without a warning.
int ReadWidgetLayoutType(const Containers::IConstNamedAttributes& attributes) {
  if (Containers::AttributeEquals(attributes, "layout_type", "row"))
    return Layout::kLayoutRow;
  if (Containers::AttributeEquals(attributes, "layout_type", "layer_stack"))
    return Layout::kLayoutStack;
  return Layout::kLayoutColumn;
}

// The key is an untyped address, and the ICreatableWidget and IWidget parts of one object may lie
// at different addresses. Keys are therefore formed from the IWidget part; a raw ICreatableWidget
// pointer might not match.
const void* KeyOf(GUI::ICreatableWidget& widget) { return static_cast<GUI::IWidget*>(&widget); }

}  // namespace

// Opens a cell with no widget of its own, so the widget record stays as it was. The presence of an
// attribute, not its value, fixes an extent: width="200" without a height gives auto width off,
// auto height on and a requested size of (200, -1).
bool CSkinUIElementsHandler::CreateGroupCell(const Attributes& attributes, int layoutType) {
  PushTextStyle(attributes, false);
  const bool hasWidth = attributes.GetValue("width") != nullptr;
  const bool hasHeight = attributes.GetValue("height") != nullptr;
  const int width = Containers::GetIntAttribute(attributes, "width", 0);
  const int height = Containers::GetIntAttribute(attributes, "height", 0);
  const CCellSpacing spacing = ReadSpacing(attributes);
  auto* cell =
      new Layout::CGroupLayoutCell(width, height, spacing.hMargin, spacing.vMargin, spacing.spacing, layoutType);
  bool result = ReadGroupCellAttributes(*cell, attributes);
  // Set after ReadGroupCellAttributes, so these calls have the last word on automatic and
  // requested sizes.
  cell->SetAutoWidth(!hasWidth);
  cell->SetAutoHeight(!hasHeight);
  cell->SetRequestedSize(Core::C2DSize(hasWidth ? width : -1, hasHeight ? height : -1));
  // The call stands before && so that the cell is added and its stack entry pushed even when an
  // attribute failed to read.
  result = AddLayoutCell(cell, attributes) && result;
  return result;
}

// Asked before the element's own entry is pushed: with kMaxNesting - 1 entries open the element is
// built, with kMaxNesting it is refused. AddWidget and AddNativeWidget ask first and AddLayoutCell
// asks again, so the flag also keeps one refused element from being logged twice.
bool CSkinUIElementsHandler::CheckNesting() {
  if (m_parentCells.size() < kMaxNesting)
    return true;
  if (!m_nestingReported) {
    char limit[24];
    Core::NumberText::FormatInt(limit, sizeof limit, static_cast<int64_t>(kMaxNesting));
    const std::string message = std::string(m_parser.GetCurrentElementName()) +
                                ": elements nested too deeply (more than " + limit +
                                " inside each other), not built";
    LogError(message.c_str());
  }
  m_nestingReported = true;
  return false;
}

// Both ways out push exactly one entry on m_parentCells, so its size can serve as the nesting
// depth. A null cell is allowed and pushes its entry too.
bool CSkinUIElementsHandler::AddLayoutCell(Layout::ILayoutCell* cell, const Attributes& attributes) {
  if (!CheckNesting()) {
    // Kept by the skin data, outside every layout; what it holds has no
    // parent cell either, so the tree grows no deeper.
    if (cell)
      m_skinUI.RegisterLayoutCell(cell, true);
    m_parentCells.push_back(nullptr);
    return false;
  }
  Layout::IGroupLayoutCell* parent = GetCurrentParentCell();
  bool result = true;
  Layout::ILayoutOptions* kept = nullptr;
  if (parent && cell) {
    const Layout::CLayoutOptions options;
    // Placement is read into the options that AddCell hands back, not into the defaults passed in.
    // A null return means that the parent refused the cell.
    kept = parent->AddCell(cell, options, 1);
    if (kept)
      result = ReadCellPlacement(kept, attributes);
  }
  // A cell that its parent refused would belong to nobody: the skin data
  // keeps it too.
  if (cell && (!parent || parent == m_state.rootCell || !kept))
    m_skinUI.RegisterLayoutCell(cell, true);
  if (cell && !parent)
    m_topLevelCells.push_back(cell);
  // A cell that is not a group gives a null entry, as a null cell does, so it is not taken as a
  // parent for the cells opened inside it.
  m_parentCells.push_back(dynamic_cast<Layout::IGroupLayoutCell*>(cell));
  return result;
}

// With both extents free no size is requested. With one fixed the whole size goes in: 120 by 30
// with only the width fixed requests (120, 30) while auto height stays on.
void CSkinUIElementsHandler::ApplyWidgetSizes(Layout::IGroupLayoutCell& cell, const Core::C2DSize& initialSize,
                                              bool freeWidth, bool freeHeight, bool sizeApplied) {
  cell.SetAutoWidth(freeWidth);
  cell.SetAutoHeight(freeHeight);
  if (!(freeWidth && freeHeight) && sizeApplied)
    cell.SetRequestedSize(initialSize);
}

// "visible" is published only when the attributes were read and the cell was placed. Its values
// follow the order of the texts, 0 for Hide and 1 for Show; a written 0.4 hides and 0.5 shows.
bool CSkinUIElementsHandler::FinishWidgetLayoutCell(Layout::IGroupLayoutCell& cell, const Attributes& attributes) {
  bool result = ReadGroupCellAttributes(cell, attributes);
  result = AddLayoutCell(&cell, attributes) && result;
  if (!result)
    return false;
  CPublishedInfo visible;
  visible.type = 0;
  visible.valueTexts = "Hide;Show";
  return PublishProperty<Layout::ILayoutCell>(
      attributes, nullptr, "visible", visible, cell,
      [](Layout::ILayoutCell& owner) { return owner.IsDisplayed() ? 1.0 : 0.0; },
      [](Layout::ILayoutCell& owner, double value) { owner.SetDisplay(value >= 0.5); }, nullptr);
}

// A null result reports a failure, not a missing cell: by then the cell has gone through
// AddLayoutCell and is held by the layout or the skin data, so it must not be deleted here.
template <class Cell, class Widget>
Cell* CSkinUIElementsHandler::CreateOwnLayoutCell(Widget& widget, const Attributes& attributes,
                                                  const Core::C2DSize& initialSize, bool freeWidth, bool freeHeight,
                                                  bool sizeApplied) {
  const CCellSpacing spacing = ReadSpacing(attributes);
  auto* cell = new Cell(&widget, spacing.hMargin, spacing.vMargin, spacing.spacing, ReadWidgetLayoutType(attributes));
  ApplyWidgetSizes(*cell, initialSize, freeWidth, freeHeight, sizeApplied);
  return FinishWidgetLayoutCell(*cell, attributes) ? cell : nullptr;
}

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateWidgetLayoutCell(GUI::IWidget& widget,
                                                                       const Attributes& attributes,
                                                                       const Core::C2DSize& initialSize,
                                                                       bool freeWidth, bool freeHeight,
                                                                       bool sizeApplied) {
  return CreateOwnLayoutCell<GUI::CWidgetLayoutCell>(widget, attributes, initialSize, freeWidth, freeHeight,
                                                     sizeApplied);
}

GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateLightWidgetLayoutCell(GUI::ILightWidget& widget,
                                                                                 const Attributes& attributes,
                                                                                 const Core::C2DSize& initialSize,
                                                                                 bool freeWidth, bool freeHeight,
                                                                                 bool sizeApplied) {
  return CreateOwnLayoutCell<GUI::CLightWidgetLayoutCell>(widget, attributes, initialSize, freeWidth, freeHeight,
                                                          sizeApplied);
}

// Takes one of three ways: refused for depth, wrapped in a native adapter, or added to the current
// light widget. The adapter is needed when there is no light parent, light mode is off or
// system_widget asks for it. Each way pushes one parent cell and one widget record; only a null
// widget returns before any push.
bool CSkinUIElementsHandler::AddWidget(GUI::ILightWidget* widget, const Attributes& attributes,
                                       bool mouseSensitiveDefault, const Core::C2DSize& initialSize, bool freeWidth,
                                       bool freeHeight, bool sizeApplied, bool owned) {
  if (!widget)
    return false;
  const CWidgetRecord current = GetCurrentWidgetRecord();
  bool result = true;
  if (!CheckNesting()) {
    // Shown nowhere; what it holds goes where it would have gone.
    if (owned)
      m_skinUI.RegisterLightWidget(widget, true);
    AddLayoutCell(nullptr, attributes);
    PushWidgetRecord(current);
    return false;
  }
  if (!current.lightWidget || !m_state.lightMode || IsTrue(attributes, "system_widget")) {
    // The adapter is told whether it owns the widget, and the skin data is given the adapter, not
    // the widget.
    auto* adapter = new GUI::CLightWidgetAdapter(widget, owned);
    m_skinUI.RegisterNativeWidget(adapter, true);
    result = ReadWidgetAttributes(*adapter, attributes);
    result = AddAdaptedWidget(*adapter, attributes, initialSize, freeWidth, freeHeight, sizeApplied) && result;
  } else {
    result = ReadLightWidgetAttributes(*widget, attributes);
    result = CreateLightWidgetLayoutCell(*widget, attributes, initialSize, freeWidth, freeHeight, sizeApplied) &&
             result;
    current.lightWidget->AddChild(widget, owned);
    if (owned)
      m_skinUI.RegisterLightWidget(widget, true);
    // Only the light part changes, so elements inside attach to this widget and keep the same
    // window and native widget.
    PushWidgetRecord({current.window, current.widget, widget});
  }
  // The caller's default decides which reader is asked: with it on, input stays enabled unless the
  // attribute turns it off; with it off, the attribute has to turn it on.
  widget->SetMouseInputEnabled(mouseSensitiveDefault ? IsNotFalse(attributes, "mouse_sensitive")
                                                     : IsTrue(attributes, "mouse_sensitive"));
  return result;
}

// A widget that is already created is neither queued for opening nor registered with the skin data
// here, on the refused path as well; it only gets a cell and a record.
bool CSkinUIElementsHandler::AddNativeWidget(GUI::ICreatableWidget& widget, const Attributes& attributes,
                                             const Core::C2DSize& initialSize, bool freeWidth, bool freeHeight,
                                             bool sizeApplied) {
  const CWidgetRecord current = GetCurrentWidgetRecord();
  if (!CheckNesting()) {
    if (!widget.IsCreated())
      m_skinUI.RegisterNativeWidget(&widget, true);
    AddLayoutCell(nullptr, attributes);
    PushWidgetRecord(current);
    return false;
  }
  GUI::CWidgetLayoutCell* cell =
      CreateWidgetLayoutCell(widget, attributes, initialSize, freeWidth, freeHeight, sizeApplied);
  if (cell)
    cell->SetOwner(current.lightWidget);
  if (!widget.IsCreated()) {
    // Queued before the new record is pushed: QueueOpenWidget takes the parent from the current
    // record, which after the push would name the widget itself.
    QueueOpenWidget(widget);
    m_skinUI.RegisterNativeWidget(&widget, true);
  }
  // The null light widget makes AddWidget wrap a light widget placed directly inside in an
  // adapter.
  PushWidgetRecord({current.window, &widget, nullptr});
  return cell != nullptr;
}

bool CSkinUIElementsHandler::AddAdaptedWidget(GUI::CLightWidgetAdapter& adapter, const Attributes& attributes,
                                              const Core::C2DSize& initialSize, bool freeWidth, bool freeHeight,
                                              bool sizeApplied) {
  const CWidgetRecord current = GetCurrentWidgetRecord();
  GUI::CWidgetLayoutCell* cell =
      CreateWidgetLayoutCell(adapter, attributes, initialSize, freeWidth, freeHeight, sizeApplied);
  if (cell)
    cell->SetOwner(current.lightWidget);
  QueueOpenWidget(adapter);
  // The adapter's root light widget goes into the record, so in light mode the light elements
  // inside can join it directly instead of each needing an adapter.
  PushWidgetRecord({current.window, &adapter, adapter.GetRootLightWidget()});
  return cell != nullptr;
}

// The parent is chosen now, not when the command runs: a light widget goes before a native one,
// and that before the window. With none of them nothing is queued.
void CSkinUIElementsHandler::QueueOpenWindow(GUI::IChildCreate& child, const void* key) {
  if (m_dryBuild)
    return;
  const CWidgetRecord& record = GetCurrentWidgetRecord();
  Core::ICommand* command = nullptr;
  if (record.lightWidget)
    command = new TOpenWindowCommand<GUI::ILightWidget>(child, *record.lightWidget);
  else if (record.widget)
    command = new TOpenWindowCommand<GUI::IWidget>(child, *record.widget);
  else if (record.window)
    command = new TOpenWindowCommand<GUI::IWindow>(child, *record.window);
  if (command)
    GetCurrentOpenList().AddOpenCommand(key, command);
}

void CSkinUIElementsHandler::QueueOpenWidget(GUI::ICreatableWidget& widget) {
  if (m_dryBuild)
    return;
  const CWidgetRecord& record = GetCurrentWidgetRecord();
  // Part of the building position that CaptureHandlerState saves, so a build continued later hands
  // over the same widget. It is passed on unchecked, null included.
  GUI::IWidget* lastClosed = m_lastWidgetRecord.widget;
  Core::ICommand* command = nullptr;
  if (record.lightWidget)
    command = new TOpenWidgetCommand<GUI::ILightWidget>(widget, *record.lightWidget, lastClosed);
  else if (record.widget)
    command = new TOpenWidgetCommand<GUI::IWidget>(widget, *record.widget, lastClosed);
  else if (record.window)
    command = new TOpenWidgetCommand<GUI::IWindow>(widget, *record.window, lastClosed);
  if (command)
    GetCurrentOpenList().AddOpenCommand(KeyOf(widget), command);
}

}  // namespace Vexlo::AppEngine
