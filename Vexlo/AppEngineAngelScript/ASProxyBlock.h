#pragma once
// What scripts hold instead of skin objects: proxies, each forwarding to one
// interface of one object and cut off from it (disconnected) when the
// object goes. Proxies are not allocated one by one: they sit one after
// another in a shared, counted memory block, so that a script class made of
// nested members is one piece of memory with its members at fixed offsets.
// A script handle on any proxy keeps its whole block alive; once
// disconnected, every use raises the script exception "Dead object access".

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace Vexlo::Runtime {
class IDynamicObject;
}

namespace Vexlo::AppEngineAngelScript {

// The kinds of skin objects scripts see, in the order GetProxyKind asks for
// them after Object.
enum EProxyKind : int {
  kObjectProxy = 0,
  kParamProxy = 1,
  kConstParamProxy = 2,
  kStringProxy = 3,
  kConstStringProxy = 4,
  kCurveProxy = 5,
  kConstCurveProxy = 6,
  kSurfaceProxy = 7,
  kConstSurfaceProxy = 8,
  kActionProxy = 9,
  kCollectionProxy = 10,
  kEventProxy = 11,
};

// Object for null and for an object that answers none of the proxies'
// interfaces (custom properties, object groups).
EProxyKind GetProxyKind(Runtime::IDynamicObject* object);
// "Object" for any value outside 1 to 11.
const char* GetProxyTypeName(int kind);
// The footprint of a kind's proxy in a block (the base's outside 1 to 11):
// its class's size rounded up to the blocks' alignment.
std::size_t GetProxySize(int kind);
// The interface a kind's proxy works on, from the object's member lookup;
// null for Object, a null object or an object without it.
void* GetProxyInterface(Runtime::IDynamicObject* object, int kind);

// Raises "Dead object access" on the script running on this thread, if any.
void RaiseDeadObjectAccess();

class CASProxyBase;

class CASProxyBlock {
 public:
  // The memory is aligned for any proxy; a size of 0 makes no memory.
  explicit CASProxyBlock(std::size_t size);
  CASProxyBlock(const CASProxyBlock&) = delete;
  CASProxyBlock& operator=(const CASProxyBlock&) = delete;

  // The count starts at 1. The last Release disconnects every proxy, then
  // destroys them, in construction order, then frees the block.
  void AddRef() { ++m_refs; }
  void Release();
  int GetRefCount() const { return m_refs; }

  void DisconnectAll();
  void SetBound(bool bound) { m_bound = bound; }
  bool IsBound() const { return m_bound; }
  std::size_t GetSize() const { return m_size; }
  // Null without memory or at an offset past the end.
  void* GetAt(std::size_t offset) const;

  // A proxy of class P built at offset, or null when it would not fit
  // inside the memory; it lives until the block goes.
  template <class P, class... A>
  P* Construct(std::size_t offset, A&&... arguments) {
    if (offset > m_size || m_size - offset < sizeof(P)) return nullptr;
    return new (GetAt(offset)) P(*this, static_cast<A&&>(arguments)...);
  }

 private:
  friend class CASProxyBase;
  ~CASProxyBlock();

  int m_refs = 1;
  std::vector<CASProxyBase*> m_proxies;
  std::size_t m_size;
  std::unique_ptr<std::max_align_t[]> m_memory;
  bool m_bound = false;
};

class CASProxyBase {
 public:
  // A plain Object proxy: forwards nothing.
  explicit CASProxyBase(CASProxyBlock& block) : CASProxyBase(block, kObjectProxy) {}
  CASProxyBase(const CASProxyBase&) = delete;
  CASProxyBase& operator=(const CASProxyBase&) = delete;
  virtual void Disconnect() {}
  virtual ~CASProxyBase() = default;

  int GetKind() const { return m_kind; }
  CASProxyBlock& GetBlock() const { return *m_block; }

  // What scripts hand the registered functions: the proxy's own address.
  // Every proxy class derives from this one alone and without virtual
  // bases, so the base sits at the start of every proxy.
  static CASProxyBase* FromScript(void* object) { return static_cast<CASProxyBase*>(object); }

 protected:
  CASProxyBase(CASProxyBlock& block, EProxyKind kind);

 private:
  int m_kind;
  CASProxyBlock* m_block;
};

}  // namespace Vexlo::AppEngineAngelScript
