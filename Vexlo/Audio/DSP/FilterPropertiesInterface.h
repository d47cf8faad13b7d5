#pragma once
// The input values of a filter as one object: five value vectors, always in
// the order of the input kinds, each with one changed flag per entry.

#include "Vexlo/Containers/IValueVector.h"
#include "Vexlo/Containers/IVector.h"
#include "Vexlo/Core/Dirty.h"
#include "Vexlo/Core/RefCountItem.h"

#include <cstdint>

namespace Vexlo::Math {
class IFunction;
class IBinaryFunction;
}  // namespace Vexlo::Math

namespace Vexlo::DataModel::Objects {
class IDynamicPropertyValue;
}  // namespace Vexlo::DataModel::Objects

namespace Vexlo::Audio::DSP {

// The numbers by which every operation that takes a kind names it.
enum EInputKind : int32_t {
  kInputParams = 0,
  kInputStrings = 1,
  kInputCurves = 2,
  kInputSurfaces = 3,
  kInputCustomProperties = 4,
  kInputKindCount = 5
};

using TStringItem = Core::IRefCountItem<const char*>;
using TCurveItem = Core::IRefCountItem<const Math::IFunction&>;
using TSurfaceItem = Core::IRefCountItem<const Math::IBinaryFunction&>;
using TCustomPropertyItem = Core::IRefCountItem<const DataModel::Objects::IDynamicPropertyValue&>;

class IConstFilterProperties {
 public:
  virtual const Containers::IConstValueVector<double>& GetParamsValues() const = 0;
  virtual const Containers::IConstValueVector<TStringItem&>& GetStringValues() const = 0;
  virtual const Containers::IConstValueVector<TCurveItem&>& GetCurveValues() const = 0;
  virtual const Containers::IConstValueVector<TSurfaceItem&>& GetSurfaceValues() const = 0;
  virtual const Containers::IConstValueVector<TCustomPropertyItem&>& GetCustomPropertyValues()
      const = 0;
  // kind as EInputKind; any other kind answers an empty vector.
  virtual const Containers::IConstVector<Core::IDirty>& GetDirtyFlags(int32_t kind) const = 0;
  // False only when no flag of any kind is raised, so that a block without
  // changes is told so without a look at every flag; true when unsure.
  virtual bool MayHaveChanges() const { return true; }
  virtual ~IConstFilterProperties() = default;
};

class IFilterProperties : public IConstFilterProperties {
 public:
  ~IFilterProperties() override = default;

  using IConstFilterProperties::GetParamsValues;
  using IConstFilterProperties::GetStringValues;
  using IConstFilterProperties::GetCurveValues;
  using IConstFilterProperties::GetSurfaceValues;
  using IConstFilterProperties::GetCustomPropertyValues;
  using IConstFilterProperties::GetDirtyFlags;

  virtual Containers::IValueVector<double>& GetParamsValues() = 0;
  virtual Containers::IValueVector<TStringItem&>& GetStringValues() = 0;
  virtual Containers::IValueVector<TCurveItem&>& GetCurveValues() = 0;
  virtual Containers::IValueVector<TSurfaceItem&>& GetSurfaceValues() = 0;
  virtual Containers::IValueVector<TCustomPropertyItem&>& GetCustomPropertyValues() = 0;
  virtual Containers::IVector<Core::IDirty>& GetDirtyFlags(int32_t kind) = 0;
};

// True when at least one flag of the kind is set.
bool HasChanges(const IConstFilterProperties& properties, int32_t kind);

}  // namespace Vexlo::Audio::DSP
