#pragma once

#include "Vexlo/Core/Destroy.h"

namespace Vexlo::CoreUtilities {

// Lets an owner that keeps only IDestroy objects own an object of any class.
template <class T>
class TDestroyAdapter : public Vexlo::Core::IDestroy {
public:
  explicit TDestroyAdapter(T* object) : m_object(object) {}
  TDestroyAdapter(const TDestroyAdapter&) = delete;
  TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;
  ~TDestroyAdapter() override { delete m_object; }

  T* Get() const { return m_object; }

private:
  T* m_object;
};

}  // namespace Vexlo::CoreUtilities
