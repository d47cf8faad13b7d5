/*
 * Maps a tree of model objects to script types and then to memory. Declare walks the tree from the
 * leaves up and yields layouts, each with a kind, a script type name, a size and member offsets,
 * which objects of equal structure share through the catalog. BindLayout follows a layout through
 * a block and constructs a proxy at each offset; RebindLayout follows it again later to bind the
 * elements that collections have gained. Both depend on the offsets being the ones registered with
 * the script engine, since compiled scripts reach members by them.
 */
#include "Vexlo/AppEngineAngelScript/ASModelLayout.h"

#include <angelscript.h>

#include <utility>

#include "Vexlo/AngelScriptEngine/ASGlobalNames.h"
#include "Vexlo/AppEngineAngelScript/ASCollectionProxy.h"
#include "Vexlo/AppEngineAngelScript/ASEventProviderProxy.h"
#include "Vexlo/AppEngineAngelScript/ASProxyTypes.h"
#include "Vexlo/AppEngineAngelScript/ASValueProxies.h"

namespace Vexlo::AppEngineAngelScript {

namespace {

template <class I>
I* InterfaceOf(Runtime::IDynamicObject* object, int kind) {
  return static_cast<I*>(GetProxyInterface(object, kind));
}

// A read-only proxy also serves an object that only offers the writable
// interface.
template <class TConst, class TWritable>
const typename TConst::IRead* ReadInterfaceOf(Runtime::IDynamicObject* object, int constKind, int writableKind) {
  if (auto* read = InterfaceOf<const typename TConst::IRead>(object, constKind)) return read;
  return InterfaceOf<typename TWritable::IWrite>(object, writableKind);
}

// Sizes the collection proxy by the highest index present, not by the number of children: indices
// 0 and 3 give a count of 4, and the blocks at 1 and 2 stay unbound until children for them
// appear.
void BindElements(const CASObjectNode& node, CASCollectionProxy& proxy, const CASLayout& element,
                  const CASCollectionCommands& commands) {
  const int limit = CASCollectionProxy::kMaxElementCount;
  int count = 0;
  for (const auto& [key, child] : node.GetIndexedChildren()) {
    const int index = CASObjectNode::GetIndex(key, limit);
    if (index >= count) count = index + 1;
  }
  proxy.Resize(count);
  for (const auto& [key, child] : node.GetIndexedChildren()) {
    CASProxyBlock* block = proxy.GetElement(CASObjectNode::GetIndex(key, limit));
    if (!block) continue;
    // A bound block already holds proxies that scripts may be using, so it is only walked again;
    // constructing over them would lose their state.
    if (block->IsBound())
      RebindLayout(child.get(), element, *block, 0, commands);
    else
      BindLayout(child.get(), element, *block, 0, commands);
  }
}

// Ends the configuration group on every way out of the scope, including the early return when a
// type cannot be registered, but only if the group was really begun.
class CConfigGroup {
 public:
  CConfigGroup(AngelScript::asIScriptEngine& engine, const std::string& name)
      : m_engine(engine), m_begun(engine.BeginConfigGroup(name.c_str()) >= 0) {}
  ~CConfigGroup() {
    if (m_begun) m_engine.EndConfigGroup();
  }
  CConfigGroup(const CConfigGroup&) = delete;
  CConfigGroup& operator=(const CConfigGroup&) = delete;

 private:
  AngelScript::asIScriptEngine& m_engine;
  bool m_begun;
};

// The whole layout must lie within the block: at offset 24 of a block of 64 there are 40 bytes
// left, so a size of 40 fits and 48 does not.
bool Fits(const CASLayout& layout, const CASProxyBlock& block, std::size_t offset) {
  return block.GetAt(offset) && block.GetSize() - offset >= layout.size;
}

}  // namespace

std::shared_ptr<const CASLayout> CASModelDeclarer::BaseLayout(int kind) {
  // The key is the kind alone, such as "4". The keys Declare builds have a space after the kind,
  // so both sorts share the map without clashing.
  std::shared_ptr<const CASLayout>& layout = m_catalog.m_layouts[std::to_string(kind)];
  if (!layout) {
    auto base = std::make_shared<CASLayout>();
    base->kind = kind;
    base->typeName = GetProxyTypeName(kind);
    base->size = GetProxySize(kind);
    layout = std::move(base);
  }
  return layout;
}

// Children are declared before their parent, because the parent's registration names their types.
// Gives null for a collection without a usable element type or members, when the class limit is
// reached, or when the type cannot be registered; the caller then leaves the object out.
std::shared_ptr<const CASLayout> CASModelDeclarer::Declare(const CASObjectNode& node) {
  const int kind = GetProxyKind(node.GetObject());
  // Points at the names inside the tree, so the node must outlive this call.
  std::vector<std::pair<const std::string*, std::shared_ptr<const CASLayout>>> noted;
  for (const auto& [name, child] : node.GetNamedChildren()) {
    // Names the engine would refuse as members are not even declared.
    if (!AngelScriptEngine::IsScriptIdentifier(name.c_str()) || IsProxyMethodName(name)) continue;
    if (std::shared_ptr<const CASLayout> layout = Declare(*child)) noted.emplace_back(&name, std::move(layout));
  }
  // Every element is taken to have the structure of the first indexed child.
  std::shared_ptr<const CASLayout> element;
  if (kind == kCollectionProxy && !node.GetIndexedChildren().empty())
    element = Declare(*node.GetIndexedChildren().begin()->second);
  // Without members or elements no class of its own is needed, and the base type of the kind
  // serves. A collection has no such fallback, as its type needs to know its elements.
  if (noted.empty() && !element) return kind == kCollectionProxy ? nullptr : BaseLayout(kind);

  // The structure: kind, element type, members' names and types.
  std::string structure = std::to_string(kind);
  structure += ' ';
  if (element) structure += element->typeName;
  for (const auto& [name, member] : noted) {
    structure += ' ';
    structure += *name;
    structure += ':';
    structure += member->typeName;
  }
  const auto known = m_catalog.m_layouts.find(structure);
  if (known != m_catalog.m_layouts.end()) return known->second;
  // Tested after the lookup, so structures already known can still be used once the limit is
  // reached.
  if (m_classCounter >= CASLayoutCatalog::kMaxClassCount) return nullptr;

  auto layout = std::make_shared<CASLayout>();
  layout->kind = kind;
  const std::string className = "_" + std::string(GetProxyTypeName(kind)) + "_Class" + std::to_string(++m_classCounter);
  {
    // Each class in a configuration group of its own: the engine looks every
    // type a registration names up in the current group, one by one, so in
    // the default group each registration would cost as much as all the
    // classes before it.
    CConfigGroup group(m_engine, className);
    if (!RegisterProxyType(&m_engine, kind, className.c_str(), element ? element->typeName.c_str() : nullptr))
      return nullptr;
    layout->typeName = className;
    // Members follow the proxy of the object itself. With a proxy of 32 bytes and members of 16
    // and 24, the offsets are 32 and 48 and the layout's size is 72.
    std::size_t offset = GetProxySize(kind);
    CASProxyNamespaceScope scope(m_engine);
    for (auto& [name, member] : noted) {
      // Members that would start beyond the limit are left out of the type and the layout alike,
      // so the two stay in step.
      if (offset > kMaxMemberOffset) break;
      const std::string declaration = member->typeName + " " + *name;
      // A refused member takes no space: offset is not advanced, and the next member gets its
      // place.
      if (m_engine.RegisterObjectProperty(className.c_str(), declaration.c_str(), static_cast<int>(offset)) < 0)
        continue;
      // Read before member is moved into the list, which leaves the pointer empty.
      const std::size_t size = member->size;
      layout->members.push_back({*name, offset, std::move(member)});
      offset += size;
    }
    layout->size = offset;
  }
  layout->element = std::move(element);
  m_catalog.m_layouts.emplace(std::move(structure), layout);
  return layout;
}

// Constructs the proxies of a layout for the first time. A null node, or an object without the
// wanted interface, still gets its proxy, bound to null, because the script type has a member at
// that offset whether the object exists or not.
void BindLayout(const CASObjectNode* node, const CASLayout& layout, CASProxyBlock& block, std::size_t offset,
                const CASCollectionCommands& commands) {
  if (!Fits(layout, block, offset)) return;
  // The flag belongs to the whole block, so the layout at offset 0 sets it for those nested behind
  // it. BindElements and the collection's Index rely on it.
  if (offset == 0) block.SetBound(true);
  Runtime::IDynamicObject* object = node ? node->GetObject() : nullptr;
  switch (layout.kind) {
    case kParamProxy:
      block.Construct<CASCaptureParamProxy>(offset, InterfaceOf<CASCaptureParamProxy::IWrite>(object, kParamProxy));
      break;
    case kConstParamProxy:
      block.Construct<CASConstCaptureParamProxy>(
          offset, ReadInterfaceOf<CASConstCaptureParamProxy, CASCaptureParamProxy>(object, kConstParamProxy,
                                                                                   kParamProxy));
      break;
    case kStringProxy:
      block.Construct<CASCaptureStringProxy>(offset,
                                             InterfaceOf<CASCaptureStringProxy::IWrite>(object, kStringProxy));
      break;
    case kConstStringProxy:
      block.Construct<CASConstCaptureStringProxy>(
          offset, ReadInterfaceOf<CASConstCaptureStringProxy, CASCaptureStringProxy>(object, kConstStringProxy,
                                                                                     kStringProxy));
      break;
    case kCurveProxy:
      block.Construct<CASCaptureCurveProxy>(offset, InterfaceOf<CASCaptureCurveProxy::IWrite>(object, kCurveProxy));
      break;
    case kConstCurveProxy:
      block.Construct<CASConstCaptureCurveProxy>(
          offset, ReadInterfaceOf<CASConstCaptureCurveProxy, CASCaptureCurveProxy>(object, kConstCurveProxy,
                                                                                   kCurveProxy));
      break;
    case kSurfaceProxy:
      block.Construct<CASCaptureSurfaceProxy>(offset,
                                              InterfaceOf<CASCaptureSurfaceProxy::IWrite>(object, kSurfaceProxy));
      break;
    case kConstSurfaceProxy:
      block.Construct<CASConstCaptureSurfaceProxy>(
          offset, ReadInterfaceOf<CASConstCaptureSurfaceProxy, CASCaptureSurfaceProxy>(object, kConstSurfaceProxy,
                                                                                       kSurfaceProxy));
      break;
    case kActionProxy:
      block.Construct<CASConstActionProxy>(offset,
                                           InterfaceOf<DataModel::Objects::IConstAction>(object, kActionProxy));
      break;
    case kCollectionProxy: {
      auto* collection = InterfaceOf<DataModel::IConstCollection>(object, kCollectionProxy);
      auto* proxy = block.Construct<CASCollectionProxy>(offset, collection, layout.element ? layout.element->size : 0,
                                                        commands.changing, commands.changed);
      // Elements present now are bound at once; those that come later are reached through
      // RebindLayout.
      if (proxy && collection && node && layout.element) BindElements(*node, *proxy, *layout.element, commands);
      break;
    }
    case kEventProxy:
      block.Construct<CASEventProviderProxy>(offset, InterfaceOf<Core::IEventProvider>(object, kEventProxy));
      break;
    default:
      block.Construct<CASProxyBase>(offset);
      break;
  }
  // Member offsets count from their own object, so they add up on the way down: a member at 48 in
  // an object placed at 72 lies at 120.
  for (const CASLayout::CMember& member : layout.members)
    BindLayout(node ? node->FindNamed(member.name) : nullptr, *member.layout, block, offset + member.offset,
               commands);
}

// Constructs no proxy in place of an existing one, so what scripts hold stays valid; new proxies
// arise only in unbound element blocks. Members are walked even when this object is no collection,
// since one may sit deeper down.
void RebindLayout(const CASObjectNode* node, const CASLayout& layout, CASProxyBlock& block, std::size_t offset,
                  const CASCollectionCommands& commands) {
  if (!Fits(layout, block, offset)) return;
  if (layout.kind == kCollectionProxy && layout.element && node) {
    CASProxyBase* proxy = CASProxyBase::FromScript(block.GetAt(offset));
    // Checks what really stands at the offset before the downcast. A collection proxy that has
    // been disconnected has a null collection and is left empty.
    if (proxy->GetKind() == kCollectionProxy) {
      auto* collection = static_cast<CASCollectionProxy*>(proxy);
      if (collection->GetCollection()) BindElements(*node, *collection, *layout.element, commands);
    }
  }
  for (const CASLayout::CMember& member : layout.members)
    RebindLayout(node ? node->FindNamed(member.name) : nullptr, *member.layout, block, offset + member.offset,
                 commands);
}

}  // namespace Vexlo::AppEngineAngelScript
