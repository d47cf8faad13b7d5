#pragma once

namespace Vexlo::Core {

// A holder of the process-wide instance of T. The instance lives from the
// first acquire by any holder until the last acquiring holder is destroyed;
// a holder that never acquired does not count. L is the lock type that
// serialises holders on different threads.
template <class T, class L>
class TSingletonInstance {
public:
  TSingletonInstance() = default;
  TSingletonInstance(const TSingletonInstance&) = delete;
  TSingletonInstance& operator=(const TSingletonInstance&) = delete;

  virtual ~TSingletonInstance() {
    if (!m_holdsReference)
      return;
    Shared& shared = GetShared();
    Guard guard(shared.lock);
    if (--shared.count == 0) {
      // Deleted under the lock so that a concurrent first acquire cannot
      // create a second instance while this one still winds down.
      delete shared.instance;
      shared.instance = nullptr;
    }
  }

  // The shared instance, created by this holder when no other holds it.
  T* Acquire() {
    Shared& shared = GetShared();
    Guard guard(shared.lock);
    if (!m_holdsReference) {
      m_holdsReference = true;
      if (shared.count++ == 0)
        shared.instance = Create();
    }
    return shared.instance;
  }

  bool HoldsReference() const { return m_holdsReference; }

protected:
  virtual T* Create() { return new T(); }

private:
  struct Shared {
    L lock;
    T* instance = nullptr;
    int count = 0;
  };

  class Guard {
  public:
    explicit Guard(L& lock) : m_lock(lock) { m_lock.Lock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { m_lock.Unlock(); }

  private:
    L& m_lock;
  };

  // Never freed: holders in static objects may outlive any static of ours.
  static Shared& GetShared() {
    static Shared* shared = new Shared();
    return *shared;
  }

  bool m_holdsReference = false;
};

}  // namespace Vexlo::Core
