#pragma once
// The controller of a window that a skin declares: it applies the window's
// state attributes, keeps the commands that create the window and the
// widgets inside it until the window is first shown, centres the window
// then on the axes the skin gave no position for, and shows and hides it,
// modally when asked. The skin model owns it and disconnects it before the
// skin data deletes the window.

#include <memory>
#include <vector>

#include "Vexlo/AppEngine/ISkinUI.h"
#include "Vexlo/Containers/NamedAttributes.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Disconnect.h"
#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::GUI {
class CWindow;
}  // namespace Vexlo::GUI

namespace Vexlo::AppEngine {

class CSkinUIElementsHandler;

class CWindowController : public Core::IDisconnect, public ISkinWidgetOpenList {
 public:
  // The window is borrowed.
  explicit CWindowController(GUI::CWindow& window);
  ~CWindowController() override;
  CWindowController(const CWindowController&) = delete;
  CWindowController& operator=(const CWindowController&) = delete;

  // Forgets the window: every operation does nothing from then on.
  void Disconnect() override { m_window = nullptr; }

  // A command for a window that has its native window runs at once.
  void AddOpenCommand(const void* key, Core::ICommand* command) override;
  void RemoveOpenCommand(const void* key) override;
  bool IsOpen() override { return false; }
  void RunOpenCommands();
  size_t GetPendingCount() const { return m_pending.size(); }

  // Showing creates what waits and, on the first show, centres the window
  // where no position was given; a modal window then runs modally.
  void SetVisible(bool visible);
  bool IsVisible() const;
  void SetModal(bool modal);
  bool IsModal() const { return m_modal; }
  Core::IEventProvider& GetModalChangedEvent() { return m_modalChanged; }
  // Run once the skin is built, for a window visible after its attributes.
  bool ShowWindow();
  void SetCentering(bool horizontally, bool vertically);
  GUI::CWindow* GetWindow() const { return m_window; }

 private:
  struct CPending {
    const void* key;
    std::unique_ptr<Core::ICommand> command;
  };
  // The showing half of SetVisible.
  void OpenForShow();
  bool Center();

  bool m_centerHorizontally = false;
  bool m_centerVertically = false;
  bool m_modal = false;
  GUI::CWindow* m_window;
  std::vector<CPending> m_pending;
  Core::CEventProvider m_modalChanged;
};

// The window setup of the window elements: a controller for the window,
// owned by the skin model, its state attributes applied, its show queued
// after the build, its published objects made, and (outside a dry build)
// the controller pushed as the open list of what the element holds.
bool CreateWindowController(CSkinUIElementsHandler& handler, GUI::CWindow& window,
                            const Containers::IConstNamedAttributes& attributes);

}  // namespace Vexlo::AppEngine
