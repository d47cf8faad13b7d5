/*
 * Maps skin objects to proxy kinds through one table and manages the memory the proxies are built
 * in. A kind number indexes the table, which gives the script type name, the interface the object
 * must answer and the room a proxy takes. Each proxy enters itself in its block's list when
 * constructed, and the block uses that list to disconnect and destroy proxies it never allocated
 * singly.
 */
#include "Vexlo/AppEngineAngelScript/ASProxyBlock.h"

#include <angelscript.h>

#include "Vexlo/AppEngineAngelScript/ASCollectionProxy.h"
#include "Vexlo/AppEngineAngelScript/ASEventProviderProxy.h"
#include "Vexlo/AppEngineAngelScript/ASValueProxies.h"
#include "Vexlo/Runtime/DynamicObject.h"

namespace Vexlo::AppEngineAngelScript {

namespace {

constexpr std::size_t kAlignment = alignof(std::max_align_t);

// With an alignment of 16, a size of 40 becomes 48 and 48 stays 48, so a proxy placed right after
// another is aligned too.
constexpr std::size_t RoundUp(std::size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }

struct CKindEntry {
  const char* typeName;
  const char* interfaceId;
  std::size_t size;
};

template <class I>
constexpr const char* IdOf() {
  return Runtime::TTypeInfo<I>::kTypeId;
}

// A row's position is its EProxyKind value, so both must change together. Row order is also the
// order of detection.
const CKindEntry kKinds[] = {
    {"Object", nullptr, RoundUp(sizeof(CASProxyBase))},
    {"Param", IdOf<CASCaptureParamProxy::IWrite>(), RoundUp(sizeof(CASCaptureParamProxy))},
    {"ConstParam", IdOf<CASConstCaptureParamProxy::IRead>(), RoundUp(sizeof(CASConstCaptureParamProxy))},
    {"String", IdOf<CASCaptureStringProxy::IWrite>(), RoundUp(sizeof(CASCaptureStringProxy))},
    {"ConstString", IdOf<CASConstCaptureStringProxy::IRead>(), RoundUp(sizeof(CASConstCaptureStringProxy))},
    {"Curve", IdOf<CASCaptureCurveProxy::IWrite>(), RoundUp(sizeof(CASCaptureCurveProxy))},
    {"ConstCurve", IdOf<CASConstCaptureCurveProxy::IRead>(), RoundUp(sizeof(CASConstCaptureCurveProxy))},
    {"Surface", IdOf<CASCaptureSurfaceProxy::IWrite>(), RoundUp(sizeof(CASCaptureSurfaceProxy))},
    {"ConstSurface", IdOf<CASConstCaptureSurfaceProxy::IRead>(), RoundUp(sizeof(CASConstCaptureSurfaceProxy))},
    {"Action", IdOf<DataModel::Objects::IConstAction>(), RoundUp(sizeof(CASConstActionProxy))},
    {"Collection", IdOf<DataModel::IConstCollection>(), RoundUp(sizeof(CASCollectionProxy))},
    {"Event", IdOf<Core::IEventProvider>(), RoundUp(sizeof(CASEventProviderProxy))},
};
constexpr int kKindCount = sizeof kKinds / sizeof kKinds[0];

const CKindEntry& EntryOf(int kind) { return kKinds[kind > 0 && kind < kKindCount ? kind : 0]; }

}  // namespace

EProxyKind GetProxyKind(Runtime::IDynamicObject* object) {
  if (!object) return kObjectProxy;
  // The first match wins: an object answering both the writable and the read interface is a Param,
  // not a ConstParam. Starting at 1 skips Object, which has no id to ask for.
  for (int kind = 1; kind < kKindCount; ++kind)
    if (object->GetMember(kKinds[kind].interfaceId)) return static_cast<EProxyKind>(kind);
  return kObjectProxy;
}

const char* GetProxyTypeName(int kind) { return EntryOf(kind).typeName; }

std::size_t GetProxySize(int kind) { return EntryOf(kind).size; }

void* GetProxyInterface(Runtime::IDynamicObject* object, int kind) {
  const char* id = EntryOf(kind).interfaceId;
  return object && id ? object->GetMember(id) : nullptr;
}

void RaiseDeadObjectAccess() {
  if (AngelScript::asIScriptContext* context = AngelScript::asGetActiveContext())
    context->SetException("Dead object access");
}

CASProxyBlock::CASProxyBlock(std::size_t size)
    : m_size(size), m_memory(size ? new std::max_align_t[(size + sizeof(std::max_align_t) - 1) /
                                                          sizeof(std::max_align_t)]
                                  : nullptr) {}

CASProxyBlock::~CASProxyBlock() {
  // Two passes, so that every proxy is cut off before the first one is destroyed. The destructor
  // is called directly because the proxies were built in place; m_memory frees the storage
  // afterwards.
  for (CASProxyBase* proxy : m_proxies) proxy->Disconnect();
  for (CASProxyBase* proxy : m_proxies) proxy->~CASProxyBase();
}

void CASProxyBlock::Release() {
  if (--m_refs == 0) delete this;
}

void CASProxyBlock::DisconnectAll() {
  // By index: disconnecting a collection may make proxies of other blocks
  // go, never one of this block.
  for (std::size_t i = 0; i < m_proxies.size(); ++i) m_proxies[i]->Disconnect();
}

void* CASProxyBlock::GetAt(std::size_t offset) const {
  if (!m_memory || offset >= m_size) return nullptr;
  return reinterpret_cast<char*>(m_memory.get()) + offset;
}

// The proxy keeps a plain pointer and adds no reference, otherwise the block would hold itself
// alive.
CASProxyBase::CASProxyBase(CASProxyBlock& block, EProxyKind kind) : m_kind(kind), m_block(&block) {
  block.m_proxies.push_back(this);
}

}  // namespace Vexlo::AppEngineAngelScript
