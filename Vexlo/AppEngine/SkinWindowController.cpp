/*
 * Runs a skin window from its first show to its last. CreateWindowController applies the
 * attributes, queues a post-open show when the window is left visible, and publishes properties
 * that call back into the controller. Commands that arrive before the native window exists wait in
 * m_pending. SetVisible and ShowWindow both go through OpenForShow, which runs the queue, then
 * centres a window that this has just created. The wish to be modal is kept in m_modal and reaches
 * the window only while it is visible.
 */
#include "Vexlo/AppEngine/SkinWindowController.h"

#include <algorithm>
#include <climits>

#include "Vexlo/AppEngine/SkinUIAttributeReaders.h"
#include "Vexlo/AppEngine/SkinUIElementsHandler.h"
#include "Vexlo/Containers/NamedAttributesReaders.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/GUI/Window.h"

namespace Vexlo::AppEngine {

CWindowController::CWindowController(GUI::CWindow& window) : m_window(&window) {}

CWindowController::~CWindowController() = default;

// Takes ownership of the command: one that runs at once is deleted on return, a queued one after
// its batch has run or when it is removed. The key serves only to find the command again.
void CWindowController::AddOpenCommand(const void* key, Core::ICommand* command) {
  if (!command)
    return;
  if (m_window && m_window->IsCreated()) {
    std::unique_ptr<Core::ICommand> now(command);
    now->Execute();
    return;
  }
  m_pending.push_back({key, std::unique_ptr<Core::ICommand>(command)});
}

// Drops the first queued command with this key, unexecuted; a key queued twice needs two calls,
// and an unknown key changes nothing.
void CWindowController::RemoveOpenCommand(const void* key) {
  const auto it = std::find_if(m_pending.begin(), m_pending.end(), [key](const CPending& p) { return p.key == key; });
  if (it != m_pending.end())
    m_pending.erase(it);
}

// A command may queue more (a widget opening what it holds): they run in
// the same turn.
void CWindowController::RunOpenCommands() {
  // Each batch is swapped out before it runs, so a command that queues another appends to the
  // emptied m_pending and not to the vector being iterated. The outer loop then picks up the
  // newcomers.
  while (!m_pending.empty()) {
    std::vector<CPending> commands;
    commands.swap(m_pending);
    for (CPending& pending : commands) pending.command->Execute();
  }
}

void CWindowController::SetCentering(bool horizontally, bool vertically) {
  m_centerHorizontally = horizontally;
  m_centerVertically = vertically;
}

// The window centres on both axes at once, so the axis that the skin positioned is put back
// afterwards. With only horizontal centring, a window at (100, 50) that centres to (400, 300) ends
// at (400, 50).
bool CWindowController::Center() {
  if (!m_window || (!m_centerHorizontally && !m_centerVertically))
    return true;
  const Core::C2DPoint before = m_window->GetPosition();
  m_window->Center();
  Core::C2DPoint position = m_window->GetPosition();
  if (!m_centerHorizontally)
    position.x = before.x;
  if (!m_centerVertically)
    position.y = before.y;
  m_window->SetPosition(position);
  return true;
}

// Callers have checked m_window. Centring happens only when this call's commands created the
// native window, so a later show leaves the window where the user moved it.
void CWindowController::OpenForShow() {
  const bool hadNative = m_window->IsCreated();
  RunOpenCommands();
  if (!hadNative && m_window && m_window->IsCreated())
    Center();
}

// The order matters when showing: waiting commands first, then the window, then its modal state.
// Hiding always ends the modal state but keeps m_modal, so the next show is modal again.
void CWindowController::SetVisible(bool visible) {
  if (!m_window)
    return;
  if (visible)
    OpenForShow();
  m_window->Show(visible);
  m_window->SetModal(visible && m_modal);
}

bool CWindowController::IsVisible() const { return m_window && m_window->IsVisible(); }

// On a hidden window this only records the wish, which the next show applies. Setting the current
// value again does nothing and sends no event.
void CWindowController::SetModal(bool modal) {
  if (modal == m_modal)
    return;
  m_modal = modal;
  if (m_window)
    m_window->SetModal(m_window->IsVisible() && modal);
  m_modalChanged.Notify();
}

bool CWindowController::ShowWindow() {
  if (!m_window)
    return true;
  OpenForShow();
  m_window->Show(true);
  m_window->SetModal(m_modal);
  return true;
}

namespace {

using Attributes = Containers::IConstNamedAttributes;

// An absent attribute and an empty one count the same.
bool HasText(const char* text) { return text && *text; }

// Holds the controller by reference, so the controller must still exist when the post-open
// commands run.
class CShowWindowCommand : public CSkinUIElementsHandler::PostOpenCommand {
 public:
  explicit CShowWindowCommand(CWindowController& controller) : m_controller(controller) {}
  bool Execute() override { return m_controller.ShowWindow(); }

 private:
  CWindowController& m_controller;
};

// The published title: writing it retitles the window until the model
// disconnects it.
class CWindowTitle : public DataModel::Objects::CCaptureString,
                     public virtual DataModel::TICaptureObjectWrapper<const char*, DataModel::Objects::IConstStringInfo> {
 public:
  explicit CWindowTitle(CWindowController& controller) : m_controller(&controller) {}
  void Disconnect() override { m_controller = nullptr; }

 protected:
  // The base stores the text first, because the window is given GetValue() and not the argument.
  void AssignText(const char* text) override {
    CCaptureString::AssignText(text);
    if (m_controller && m_controller->GetWindow())
      m_controller->GetWindow()->SetTitle(GetValue());
  }

 private:
  CWindowController* m_controller;
};

using Controller = CWindowController;

// Null once the controller is disconnected, which is why the accessors below test it on each call.
GUI::CWindow* W(Controller& controller) { return controller.GetWindow(); }

// Each result is combined as "call && result", so one failed property does not keep the later ones
// from being published. Needs a controller that still has its window.
bool PublishWindowObjects(CSkinUIElementsHandler& handler, Controller& controller, const Attributes& attributes) {
  GUI::CWindow& window = *controller.GetWindow();
  CPublishedInfo flag;
  // Flags travel as numbers: reading gives 0.0 or 1.0, and writing takes 0.5 and above as true, so
  // 0.5 sets and 0.49 clears.
  flag.type = 0;
  flag.valueTexts = "false;true";
  CPublishedInfo focus = flag;
  focus.zeroDefault = true;
  bool result = handler.PublishProperty<Controller>(
      attributes, nullptr, "focus", focus, controller,
      [](Controller& c) { return W(c) && W(c)->HasFocus() ? 1.0 : 0.0; },
      [](Controller& c, double value) {
        if (!W(c))
          return;
        // Gaining focus also raises the window; losing it leaves the stacking order alone.
        W(c)->SetFocus(value >= 0.5);
        if (value >= 0.5)
          W(c)->ShowOnTop();
      },
      &window.GetFocusChangedEvent());
  CPublishedInfo opacity;
  result = handler.PublishProperty<Controller>(
               attributes, nullptr, "opacity", opacity, controller,
               [](Controller& c) { return W(c) ? static_cast<double>(W(c)->GetOpacity()) : 1.0; },
               [](Controller& c, double value) {
                 if (W(c))
                   W(c)->SetOpacity(static_cast<float>(value));
               },
               &window.GetOpacityChangedEvent()) &&
           result;
  result = handler.PublishProperty<Controller>(
               attributes, nullptr, "visible", flag, controller,
               [](Controller& c) { return c.IsVisible() ? 1.0 : 0.0; },
               [](Controller& c, double value) { c.SetVisible(value >= 0.5); }, &window.GetVisibilityChangedEvent()) &&
           result;
  result = handler.PublishProperty<Controller>(
               attributes, nullptr, "modal", flag, controller, [](Controller& c) { return c.IsModal() ? 1.0 : 0.0; },
               [](Controller& c, double value) { c.SetModal(value >= 0.5); }, &controller.GetModalChangedEvent()) &&
           result;
  Core::CCharString titleName;
  if (handler.IsPublishRequested(attributes, nullptr, "title", titleName)) {
    auto* title = new CWindowTitle(controller);
    // Filled from the window before it is added to the model, so the published title starts out
    // equal to the one shown.
    title->SetValue(window.GetTitle());
    ISkinModel& model = handler.GetModelFactory().GetDefaultModel();
    result = model.AddObject(titleName.GetString(), static_cast<StringKind::WWrapper*>(title),
                             &handler.GetModelFactory().GetRequiredObjects(), 1) &&
             result;
  }
  CPublishedInfo position;
  position.type = 1;
  position.maximum = INT_MAX;
  position.valueTexts = CPublishedInfo::kNumberTexts;
  position.displayName = "H Position";
  result = handler.PublishProperty<Controller>(
               attributes, nullptr, "h_position", position, controller,
               [](Controller& c) { return W(c) ? static_cast<double>(W(c)->GetPosition().x) : 0.0; },
               [](Controller& c, double value) {
                 // Writing one coordinate reads the other back from the window, so it is kept. The
                 // cast drops the fraction: 10.9 becomes 10. Both positions listen to the same
                 // frame event, so a move on either axis signals both.
                 if (W(c))
                   W(c)->SetPosition(Core::C2DPoint(static_cast<int>(value), W(c)->GetPosition().y));
               },
               &window.GetFrameChangedEvent()) &&
           result;
  position.displayName = "V Position";
  result = handler.PublishProperty<Controller>(
               attributes, nullptr, "v_position", position, controller,
               [](Controller& c) { return W(c) ? static_cast<double>(W(c)->GetPosition().y) : 0.0; },
               [](Controller& c, double value) {
                 if (W(c))
                   W(c)->SetPosition(Core::C2DPoint(W(c)->GetPosition().x, static_cast<int>(value)));
               },
               &window.GetFrameChangedEvent()) &&
           result;
  return result;
}

}  // namespace

bool CreateWindowController(CSkinUIElementsHandler& handler, GUI::CWindow& window, const Attributes& attributes) {
  auto* controller = new CWindowController(window);
  handler.GetModelFactory().GetDefaultModel().AddDisconnectObject(*controller, 1);

  // Without the attribute the window keeps the visibility it came with; a value other than "false"
  // shows it. No centring happens here, since both centring flags are still false.
  if (attributes.GetValue("visible")) {
    const bool visible = !Containers::AttributeEquals(attributes, "visible", "false");
    if (visible)
      controller->SetVisible(true);
    window.Show(visible);
    window.SetModal(visible && controller->IsModal());
  }
  if (attributes.GetValue("modal")) {
    const bool modal = SkinUIReaders::IsTrue(attributes, "modal");
    // A modal window waits hidden until it is shown, which runs it.
    if (modal) {
      window.Show(false);
      window.SetModal(false);
    }
    // After the hiding above, this only records the wish in the controller; the window turns modal
    // when it is shown.
    controller->SetModal(modal);
  }
  bool result = handler.GetModelFactory().ReadEnabledAttribute(window, attributes, nullptr);
  double opacity = 1.0;
  if (SkinUIReaders::ReadOpacity(attributes, "opacity", opacity))
    window.SetOpacity(static_cast<float>(opacity));
  const char* title = attributes.GetValue("title");
  window.SetTitle(title ? title : "");
  // Tested after the modal step, so a window declared modal is not shown by the build even with
  // visible set to true.
  if (window.IsVisible())
    handler.AddPostOpenCommand(new CShowWindowCommand(*controller));

  const char* left = attributes.GetValue("h_position");
  const char* top = attributes.GetValue("v_position");
  Core::C2DPoint position = window.GetPosition();
  if (HasText(left))
    position.x = Containers::GetIntAttribute(attributes, "h_position", position.x);
  if (HasText(top))
    position.y = Containers::GetIntAttribute(attributes, "v_position", position.y);
  window.SetPosition(position);
  // An axis without text is centred at the first show. With h_position "20" and no v_position, x
  // stays 20 and only y is centred.
  controller->SetCentering(!HasText(left), !HasText(top));

  // From here on, what the element holds queues its commands on this controller. EndWindow pops
  // the list under the same dry-build test, and the two must stay matched.
  if (!handler.IsDryBuild())
    handler.PushOpenList(controller);
  // Only a window with a non-empty id gets published objects.
  if (HasText(attributes.GetValue("id")))
    result = PublishWindowObjects(handler, *controller, attributes) && result;
  return result;
}

}  // namespace Vexlo::AppEngine
