#pragma once

namespace Vexlo::Runtime {

// Makes objects by name, such as the value objects of a custom property or
// the metadata of a plug-in.
class INamedObjectsFactory {
 public:
  // A new object of that name seen as the interface (cast it back to exactly
  // that type), owned by the caller; null when the name is unknown or the
  // object does not offer the interface.
  virtual void* Create(const char* name, const char* interfaceId) const = 0;
  virtual ~INamedObjectsFactory() = default;
};

// Descriptions that keep a factory copy it by cloning.
class IClonableNamedObjectsFactory : public INamedObjectsFactory {
 public:
  ~IClonableNamedObjectsFactory() override = default;
  // A new copy, owned by the caller.
  virtual IClonableNamedObjectsFactory* Clone() const = 0;
};

}  // namespace Vexlo::Runtime
