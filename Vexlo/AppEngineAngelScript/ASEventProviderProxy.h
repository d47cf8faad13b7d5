#pragma once
// The proxy of an event provider: scripts add and remove callbacks, which
// run when the provider notifies while a script of the same engine is
// running on this thread (nested in that script's run); notifications made
// while no script runs run none.

#include <vector>

#include "Vexlo/AppEngineAngelScript/ASProxyBlock.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"

namespace AngelScript {
class asIScriptFunction;
}

namespace Vexlo::AppEngineAngelScript {

class CASEventProviderProxy : public CASProxyBase {
 public:
  CASEventProviderProxy(CASProxyBlock& block, Core::IEventProvider* provider);
  ~CASEventProviderProxy() override;

  void Disconnect() override;
  // Both take over the reference that comes with the callback. The same
  // callback may be added several times; removing takes away the first
  // entry with the same declaration (for a delegate, its method's). Both
  // raise "Dead object access" on a disconnected proxy.
  void AddCallback(AngelScript::asIScriptFunction* callback);
  void RemoveCallback(AngelScript::asIScriptFunction* callback);
  int GetCallbackCount() const { return static_cast<int>(m_callbacks.size()); }
  Core::IEventProvider* GetProvider() const { return m_provider; }

 private:
  void OnNotify();
  void ReleaseCallbacks();

  Core::IEventProvider* m_provider;
  Core::TCommand<CASEventProviderProxy> m_command{this, &CASEventProviderProxy::OnNotify};
  std::vector<AngelScript::asIScriptFunction*> m_callbacks;
};

}  // namespace Vexlo::AppEngineAngelScript
