/*
 * Ties one AddListener call to construction and RemoveListenerAll to destruction, so the provider
 * must outlive the helper.
 */
#include "Vexlo/CoreUtilities/CallbackHelper.h"

namespace Vexlo::CoreUtilities {

CCallbackHelper::CCallbackHelper(Core::IEventProvider& provider, Core::ICommand& listener)
    : m_provider(&provider), m_listener(&listener) {
  m_provider->AddListener(m_listener);
}

CCallbackHelper::~CCallbackHelper() { m_provider->RemoveListenerAll(m_listener); }

}  // namespace Vexlo::CoreUtilities
