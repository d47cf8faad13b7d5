#pragma once
// The states that choose what a skinned widget shows. A pushable widget
// (button, switch, knob, slider, menu button) has five: disabled, normal,
// focus, hover and pushed, which are also the indices of its state images.
// A widget that cannot be pushed (a meter) only follows its enabled state.

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Update.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/GUI/LightWidget.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace PushableWidget {
enum EStateValue : int {
  kDisabled = 0,
  kNormal = 1,
  kFocus = 2,
  kHover = 3,
  kPushed = 4,
};
constexpr int kStateCount = 5;
}  // namespace PushableWidget

namespace InactiveWidget {
enum EStateValue : int {
  kDisabled = 0,
  kNormal = 1,
};
}  // namespace InactiveWidget

// The widget's own state (enabled, hover, focus) and a pushed flag, which
// only the widget's user control changes, joined into one value. Disabled
// wins over pushed, pushed over hover, hover over focus.
class CPushableWidgetState : public Core::TValue<PushableWidget::EStateValue, Core::CEventProvider>,
                             public Core::IUpdate {
 public:
  // The widget is not owned and must outlive the state.
  explicit CPushableWidgetState(GUI::ILightWidget& widget);
  ~CPushableWidgetState() override;
  CPushableWidgetState(const CPushableWidgetState&) = delete;
  CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;

  void Update() override;
  bool IsPushed() const { return m_pushed; }
  // A changed flag recomputes the state, then fires the pushed event.
  void SetPushed(bool pushed);
  Core::IEventProvider& GetPushedChangedEvent() const { return m_pushedChanged; }

 private:
  Core::TCommand<CPushableWidgetState> m_updateCommand{this, &CPushableWidgetState::Update};
  GUI::ILightWidget& m_widget;
  bool m_pushed = false;
  mutable Core::CEventProvider m_pushedChanged;
};

// Normal while the widget is enabled, disabled otherwise; hover and focus
// changes of the widget leave it as it is.
class CInactiveWidgetState : public Core::TValue<InactiveWidget::EStateValue, Core::CEventProvider>,
                             public Core::IUpdate {
 public:
  explicit CInactiveWidgetState(GUI::ILightWidget& widget);
  ~CInactiveWidgetState() override;
  CInactiveWidgetState(const CInactiveWidgetState&) = delete;
  CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;

  void Update() override;

 private:
  Core::TCommand<CInactiveWidgetState> m_updateCommand{this, &CInactiveWidgetState::Update};
  GUI::ILightWidget& m_widget;
};

}  // namespace Vexlo::DataModel::GUIWidgets
