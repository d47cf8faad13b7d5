/*
 * Registers one command with both sources, which calls this object's own Notify; it is built
 * before the helpers that register it.
 */
#include "Vexlo/CoreUtilities/EventProviderMux.h"

namespace Vexlo::CoreUtilities {

CEventProviderMux::CEventProviderMux(Core::IEventProvider& first, Core::IEventProvider& second)
    : m_forward(static_cast<const Core::INotify*>(this), &Core::INotify::Notify),
      m_first(first, m_forward),
      m_second(second, m_forward) {}

CEventProviderMux::~CEventProviderMux() = default;

}  // namespace Vexlo::CoreUtilities
