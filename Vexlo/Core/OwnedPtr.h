#pragma once

namespace Vexlo::Core {

// The holder of a counted item's object: the object dies with the holder.
template <class X>
class OwnedPtr {
public:
  explicit OwnedPtr(X* object = nullptr) : m_object(object) {}
  OwnedPtr(const OwnedPtr&) = delete;
  OwnedPtr& operator=(const OwnedPtr&) = delete;
  ~OwnedPtr() { delete m_object; }

  X* Get() const { return m_object; }

private:
  X* m_object;
};

}  // namespace Vexlo::Core
