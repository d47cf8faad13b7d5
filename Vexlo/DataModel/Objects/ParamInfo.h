#pragma once

#include <cstdint>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Ownership.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"
#include "Vexlo/DataModel/Objects/IParamValueToText.h"
#include "Vexlo/DataModel/Objects/LinearPositionMapper.h"

namespace Vexlo::DataModel::Objects {

// The parameter description. Its converter and mapper are never null: without
// a converter of its own it formats by type ("%.2f" for real types, "%.0f"
// otherwise), and without a mapper of its own it maps linearly over its
// current type and range.
class CParamInfo : public virtual IParamInfo {
 public:
  // A given converter or mapper is taken over (owned).
  explicit CParamInfo(uint32_t type = 2, const char* name = nullptr, const char* unit = nullptr,
                      const char* description = nullptr, IParamValueToText* converter = nullptr,
                      double minimum = 0.0, double maximum = 0.0, double defaultValue = 0.0,
                      IParamPositionMapper* mapper = nullptr);
  // Converter and mapper are owned clones of the other's; the copy starts
  // with no listeners.
  CParamInfo(const CParamInfo& other);
  explicit CParamInfo(const IConstParamInfo& other);
  CParamInfo& operator=(const CParamInfo&) = delete;

  const char* GetName() const override;
  const char* GetDescription() const override;
  Core::IEventProvider& GetChangedEvent() const override;
  ~CParamInfo() override;
  unsigned GetType() const override;
  const char* GetUnit() const override;
  IParamValueToText& GetValueToText() const override;
  IParamPositionMapper& GetPositionMapper() const override;
  double GetMinValue() const override;
  double GetDefaultValue() const override;
  double GetMaxValue() const override;
  void SetType(unsigned type) override;
  void SetName(const char* name) override;
  void SetUnit(const char* unit) override;
  void SetDescription(const char* description) override;
  void SetMinValue(double value) override;
  void SetDefaultValue(double value) override;
  void SetMaxValue(double value) override;
  // Null restores the converter by type.
  void SetValueToText(IParamValueToText* converter, bool owned) override;
  void SetFrom(const IConstParamInfo& other) override;
  // Null restores the linear mapper. With owned false the caller keeps the
  // mapper alive for as long as the description uses it.
  virtual void SetPositionMapper(IParamPositionMapper* mapper, bool owned);

 private:
  void CopyConverterAndMapperFrom(const IConstParamInfo& other);
  bool UsesOwnLinearMapper() const { return m_mapper.Get() == &m_linearMapper; }

  uint32_t m_type;
  Core::CCharString m_name;
  Core::CCharString m_unit;
  Core::CCharString m_description;
  double m_minimum;
  double m_maximum;
  double m_default;
  CLinearPositionMapper m_linearMapper;
  Core::TOwnership<IParamValueToText> m_converter;
  Core::TOwnership<IParamPositionMapper> m_mapper;
  mutable Core::CEventProvider m_changedEvent;
};

}  // namespace Vexlo::DataModel::Objects
