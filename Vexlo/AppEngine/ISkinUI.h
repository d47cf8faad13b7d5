#pragma once
// What the element handler of a skin needs of the two objects around it:
// the skin data (ISkinUI), which takes over everything the handler creates
// and aggregates the skin's edit gestures, and the widget that receives the
// skin (ISkinWidget): the native skin widget of a plug-in's editor, or the
// windowless widget of a sub-skin.

#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::DataModel::Objects {
class IConstAction;
}  // namespace Vexlo::DataModel::Objects
namespace Vexlo::Graphics {
class I2DGraphics;
}  // namespace Vexlo::Graphics
namespace Vexlo::GUI {
class IChildCreate;
class ILightWidget;
class IWidget;
}  // namespace Vexlo::GUI
namespace Vexlo::Layout {
class ILayoutCell;
class ITableLayoutRow;
}  // namespace Vexlo::Layout

namespace Vexlo::AppEngine {

class CSkinModel;

// The registries of one loaded skin; each keeps its entries in the order
// they came. Clearing the skin data releases them (Disconnect first undoes
// every binding).
class ISkinUI : public virtual Core::ICapture, public virtual Core::IDisconnect {
 public:
  ~ISkinUI() override = default;

  // Unloaded when the skin data is cleared.
  virtual void RegisterFontFile(const char* path) = 0;
  // Tooltips, pop-up menus and windows not created yet; deleted when
  // cleared.
  virtual void RegisterTooltip(GUI::IChildCreate* object, bool owned) = 0;
  virtual void RegisterNativeWidget(GUI::IWidget* widget, bool owned) = 0;
  // Detached from their parent at disconnect, deleted when cleared.
  virtual void RegisterLightWidget(GUI::ILightWidget* widget, bool owned) = 0;
  // Their layout is switched off and they leave their parent at disconnect;
  // deleted when cleared.
  virtual void RegisterLayoutCell(Layout::ILayoutCell* cell, bool owned) = 0;
  // Rows of tables that belong to another skin data (a collection item's
  // rows in its owner's table); removed from their table when cleared.
  virtual void RegisterItem(Layout::ITableLayoutRow* row) = 0;
  // Run once, in order, at disconnect, and deleted.
  virtual void AddDisconnectCommand(Core::ICommand* command, bool owned) = 0;
  // Edit gestures of the capture count as the skin's own.
  virtual void AddCapture(const Core::IConstCapture& capture) = 0;
  virtual void RemoveCapture(const Core::IConstCapture& capture) = 0;

  // 0 (GUI run loop), 1 normal or 2 high; stored only.
  virtual int GetRefreshPriority() const = 0;
  virtual void SetRefreshPriority(int priority) = 0;

  virtual CSkinModel& GetSkinModel() = 0;
  virtual const CSkinModel& GetSkinModel() const = 0;
};

class ISkinWidget {
 public:
  // The native widget that shows the skin, or null (a sub-skin).
  virtual GUI::IWidget* GetWidget() = 0;
  // The light widget that shows the skin, or null (the native skin widget).
  virtual GUI::ILightWidget* GetLightWidget() = 0;

  // The SKIN element's descriptive texts, copied.
  virtual void SetAuthor(const char* text) = 0;
  virtual void SetComment(const char* text) = 0;
  virtual void SetName(const char* text) = 0;
  virtual void SetLanguageVersion(const char* text) = 0;
  virtual void SetEngineVersion(const char* text) = 0;
  // What the load report lists.
  virtual void SetShowInfo(bool show) = 0;
  virtual void SetShowWarnings(bool show) = 0;

  virtual ISkinUI& GetSkinUI() = 0;
  virtual const ISkinUI& GetSkinUI() const = 0;
  // 0: the skin's timers tick on the GUI run loop; 1 or 2: on a timer
  // thread of the widget's own.
  virtual void SetRefreshPriority(int priority) = 0;
  virtual bool IsLoaded() const = 0;
  virtual Core::IEventProvider& GetLoadedChangedEvent() const = 0;
  // Replaces (and deletes, when owned) the previous background.
  virtual void SetBackground(Graphics::I2DGraphics* background, bool owned) = 0;
  // The opacity of the skin's window, 0..1 (named apart from the widgets'
  // own opacity, which a native skin widget has as well).
  virtual void SetWindowOpacity(double opacity) = 0;
  virtual double GetWindowOpacity() const = 0;
  // The skin's own right-click action (null: none); the getter answers the
  // owner's default action when the skin has none.
  virtual void SetRightClickAction(const DataModel::Objects::IConstAction* action) = 0;
  virtual const DataModel::Objects::IConstAction* GetRightClickAction() const = 0;

  virtual ~ISkinWidget() = default;
};

// A list of pending open commands: the element handler's own, a window's
// (created with the window) or a collection item's.
class ISkinWidgetOpenList {
 public:
  // Takes the command over; the key names the widget it opens.
  virtual void AddOpenCommand(const void* key, Core::ICommand* command) = 0;
  // Destroys the first pending command of the key.
  virtual void RemoveOpenCommand(const void* key) = 0;
  // True for a list whose commands wait for a build (the handler's).
  virtual bool IsOpen() = 0;
  virtual ~ISkinWidgetOpenList() = default;
};

}  // namespace Vexlo::AppEngine
