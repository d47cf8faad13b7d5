#pragma once

#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::CoreUtilities {

// Keeps a listener registered with a provider for the helper's lifetime: the
// usual way for an object to listen for as long as it lives. Owns neither.
class CCallbackHelper {
public:
  CCallbackHelper(Core::IEventProvider& provider, Core::ICommand& listener);
  CCallbackHelper(const CCallbackHelper&) = delete;
  CCallbackHelper& operator=(const CCallbackHelper&) = delete;
  virtual ~CCallbackHelper();

private:
  Core::IEventProvider* m_provider;
  Core::ICommand* m_listener;
};

}  // namespace Vexlo::CoreUtilities
