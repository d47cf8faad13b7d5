/*
 * Connects script callbacks to a native event through a single listener, m_command, which is
 * registered with the provider only while m_callbacks is not empty. A notification arrives in
 * OnNotify, which runs the callbacks nested in the script context active on the thread. Each entry
 * in m_callbacks owns one reference, and a null m_provider marks the proxy as disconnected.
 */
#include "Vexlo/AppEngineAngelScript/ASEventProviderProxy.h"

#include <angelscript.h>

#include <string>

namespace Vexlo::AppEngineAngelScript {

using AngelScript::asIScriptContext;
using AngelScript::asIScriptFunction;

namespace {

// With object name, namespace and parameter names; a delegate's is its
// method's.
std::string DeclarationOf(asIScriptFunction& callback) {
  asIScriptFunction* function = &callback;
  if (callback.GetFuncType() == AngelScript::asFUNC_DELEGATE && callback.GetDelegateFunction())
    function = callback.GetDelegateFunction();
  const char* declaration = function->GetDeclaration(true, true, true);
  return declaration ? declaration : "";
}

}  // namespace

CASEventProviderProxy::CASEventProviderProxy(CASProxyBlock& block, Core::IEventProvider* provider)
    : CASProxyBase(block, kEventProxy), m_provider(provider) {}

CASEventProviderProxy::~CASEventProviderProxy() { Disconnect(); }

void CASEventProviderProxy::Disconnect() {
  if (!m_callbacks.empty() && m_provider) m_provider->RemoveListenerAll(&m_command);
  ReleaseCallbacks();
  m_provider = nullptr;
}

void CASEventProviderProxy::ReleaseCallbacks() {
  // The list is emptied before the first release, so code that a release sets off finds no
  // half-released entries.
  std::vector<asIScriptFunction*> callbacks;
  callbacks.swap(m_callbacks);
  for (asIScriptFunction* callback : callbacks) callback->Release();
}

void CASEventProviderProxy::AddCallback(asIScriptFunction* callback) {
  if (!m_provider) {
    RaiseDeadObjectAccess();
    if (callback) callback->Release();
    return;
  }
  if (!callback) return;
  // Later callbacks share the listener of the first; adding it again would run the whole list more
  // than once per notification.
  const bool first = m_callbacks.empty();
  m_callbacks.push_back(callback);
  if (first) m_provider->AddListener(m_command);
}

void CASEventProviderProxy::RemoveCallback(asIScriptFunction* callback) {
  if (!m_provider) {
    RaiseDeadObjectAccess();
    if (callback) callback->Release();
    return;
  }
  if (!callback) return;
  // Compared by declaration because a script may pass a newly made delegate object for the same
  // method, which pointer comparison would miss.
  const std::string declaration = DeclarationOf(*callback);
  for (auto entry = m_callbacks.begin(); entry != m_callbacks.end(); ++entry) {
    if (DeclarationOf(**entry) != declaration) continue;
    asIScriptFunction* removed = *entry;
    m_callbacks.erase(entry);
    removed->Release();
    if (m_callbacks.empty()) m_provider->RemoveListenerAll(&m_command);
    break;
  }
  callback->Release();
}

void CASEventProviderProxy::OnNotify() {
  asIScriptContext* context = AngelScript::asGetActiveContext();
  if (!context || m_callbacks.empty()) return;
  // Callbacks may add and remove callbacks, this one included, or make this
  // proxy's block go: the walk runs over its own counted copy, with the
  // block held, and stops once the proxy is disconnected.
  std::vector<asIScriptFunction*> callbacks(m_callbacks);
  for (asIScriptFunction* callback : callbacks) callback->AddRef();
  CASProxyBlock& block = GetBlock();
  block.AddRef();
  for (asIScriptFunction* callback : callbacks) {
    if (!m_provider) break;
    // A context can only run functions of its own engine.
    if (callback->GetEngine() != context->GetEngine()) continue;
    // Sets the running script's state aside so that the same context can run the callback. Each
    // success needs its PopState, also when Prepare fails, or the outer script could not go on.
    if (context->PushState() < 0) break;
    if (context->Prepare(callback) >= 0) context->Execute();
    context->PopState();
  }
  for (asIScriptFunction* callback : callbacks) callback->Release();
  // Comes last, because this may be the final reference to the block that holds this proxy.
  block.Release();
}

}  // namespace Vexlo::AppEngineAngelScript
