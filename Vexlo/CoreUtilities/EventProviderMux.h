#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/CoreUtilities/CallbackHelper.h"

namespace Vexlo::CoreUtilities {

// One provider that notifies whenever either of two source providers does,
// synchronously inside the source's notification. The sources must outlive
// the mux.
class CEventProviderMux : public Core::CEventProvider {
public:
  CEventProviderMux(Core::IEventProvider& first, Core::IEventProvider& second);
  ~CEventProviderMux() override;

private:
  Core::TConstCommand<Core::INotify> m_forward;
  // Declared in this order so that the second source is left first.
  CCallbackHelper m_first;
  CCallbackHelper m_second;
};

}  // namespace Vexlo::CoreUtilities
