/*
 * Keeps a parameter's description together with two replaceable helpers, the text converter and
 * the position mapper. A linear mapper held as a member mirrors the type and range and serves when
 * no other mapper is given. Setters of the type and range write the field, bring that mapper up to
 * date and notify last, so listeners find both in agreement. Copying and SetFrom read through the
 * interface, so a description of another class can be the source.
 */
#include "Vexlo/DataModel/Objects/ParamInfo.h"

#include "Vexlo/DataModel/Objects/ParamValueToText.h"

namespace Vexlo::DataModel::Objects {

namespace {

// Boolean, integer and two-state values show no decimals.
IParamValueToText* CreateConverterForType(uint32_t type) {
  // Types 0, 1 and 3 take the format without decimals; 2 and everything from 4 up take two.
  const bool real = type == 2 || type > 3;
  return new CParamValueToText(real ? "%.2f" : "%.0f", false, "{value}");
}

// The ordered comparison: a NaN, given or stored, never counts as a change.
bool Differs(double value, double stored) { return value < stored || value > stored; }

}  // namespace

// Takes over a converter or mapper that is passed in. The fallback converter is owned as well,
// while the linear mapper is a member and must not be deleted through the ownership.
CParamInfo::CParamInfo(uint32_t type, const char* name, const char* unit, const char* description,
                       IParamValueToText* converter, double minimum, double maximum,
                       double defaultValue, IParamPositionMapper* mapper)
    : m_type(type),
      m_name(name),
      m_unit(unit),
      m_description(description),
      m_minimum(minimum),
      m_maximum(maximum),
      m_default(defaultValue),
      m_linearMapper(type, minimum, maximum),
      m_converter(converter != nullptr ? converter : CreateConverterForType(type), 1),
      m_mapper(mapper != nullptr ? mapper : &m_linearMapper, mapper != nullptr ? 1 : 0) {}

// The cast selects the interface constructor; without it this constructor would delegate to
// itself. The copy has its own event, without the other's listeners.
CParamInfo::CParamInfo(const CParamInfo& other)
    : CParamInfo(static_cast<const IConstParamInfo&>(other)) {}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : m_type(other.GetType()),
      m_name(other.GetName()),
      m_unit(other.GetUnit()),
      m_description(other.GetDescription()),
      m_minimum(other.GetMinValue()),
      m_maximum(other.GetMaxValue()),
      m_default(other.GetDefaultValue()),
      m_linearMapper(m_type, m_minimum, m_maximum),
      m_converter(),
      m_mapper() {
  CopyConverterAndMapperFrom(other);
}

CParamInfo::~CParamInfo() = default;

const char* CParamInfo::GetName() const { return m_name.GetString(); }

const char* CParamInfo::GetDescription() const { return m_description.GetString(); }

Core::IEventProvider& CParamInfo::GetChangedEvent() const { return m_changedEvent; }

unsigned CParamInfo::GetType() const { return m_type; }

const char* CParamInfo::GetUnit() const { return m_unit.GetString(); }

IParamValueToText& CParamInfo::GetValueToText() const { return *m_converter.Get(); }

IParamPositionMapper& CParamInfo::GetPositionMapper() const { return *m_mapper.Get(); }

double CParamInfo::GetMinValue() const { return m_minimum; }

double CParamInfo::GetDefaultValue() const { return m_default; }

double CParamInfo::GetMaxValue() const { return m_maximum; }

void CParamInfo::SetType(unsigned type) {
  if (type == m_type) return;
  m_type = type;
  m_linearMapper.SetType(type);
  m_changedEvent.Notify();
}

// Texts are not compared, so setting the same name again still notifies, unlike the numeric
// setters.
void CParamInfo::SetName(const char* name) {
  m_name.AssignString(name);
  m_changedEvent.Notify();
}

void CParamInfo::SetUnit(const char* unit) {
  m_unit.AssignString(unit);
  m_changedEvent.Notify();
}

void CParamInfo::SetDescription(const char* description) {
  m_description.AssignString(description);
  m_changedEvent.Notify();
}

// A mapper set from outside is not told of the new bound, and neither the maximum nor the default
// is adjusted, even when the new minimum passes them.
void CParamInfo::SetMinValue(double value) {
  if (!Differs(value, m_minimum)) return;
  m_minimum = value;
  m_linearMapper.SetMinValue(value);
  m_changedEvent.Notify();
}

void CParamInfo::SetDefaultValue(double value) {
  if (!Differs(value, m_default)) return;
  m_default = value;
  m_changedEvent.Notify();
}

void CParamInfo::SetMaxValue(double value) {
  if (!Differs(value, m_maximum)) return;
  m_maximum = value;
  m_linearMapper.SetMaxValue(value);
  m_changedEvent.Notify();
}

void CParamInfo::SetValueToText(IParamValueToText* converter, bool owned) {
  if (converter == nullptr) {
    // Chosen by the type at this moment; a later SetType does not replace it.
    converter = CreateConverterForType(m_type);
    owned = true;
  }
  m_converter.Set(converter, owned ? 1 : 0);
  m_changedEvent.Notify();
}

void CParamInfo::SetPositionMapper(IParamPositionMapper* mapper, bool owned) {
  if (mapper == nullptr) {
    mapper = &m_linearMapper;
    // The member mapper is lent, whatever the caller asked for.
    owned = false;
  }
  m_mapper.Set(mapper, owned ? 1 : 0);
  m_changedEvent.Notify();
}

// Writes the fields directly instead of through the setters, so the whole change gives one
// notification, after the converter and mapper are in place.
void CParamInfo::SetFrom(const IConstParamInfo& other) {
  m_description.AssignString(other.GetDescription());
  m_default = other.GetDefaultValue();
  m_maximum = other.GetMaxValue();
  m_linearMapper.SetMaxValue(m_maximum);
  m_minimum = other.GetMinValue();
  m_linearMapper.SetMinValue(m_minimum);
  m_name.AssignString(other.GetName());
  m_type = other.GetType();
  m_linearMapper.SetType(m_type);
  m_unit.AssignString(other.GetUnit());
  CopyConverterAndMapperFrom(other);
  m_changedEvent.Notify();
}

// A description that maps with its own linear mapper gives the copy that
// same arrangement rather than a clone: a cloned linear mapper would keep the
// range of the moment and map wrongly once the copy's range is changed.
void CParamInfo::CopyConverterAndMapperFrom(const IConstParamInfo& other) {
  // Cloned, so this description does not depend on the other's lifetime.
  m_converter.Set(other.GetValueToText().Clone(), 1);
  const auto* concrete = dynamic_cast<const CParamInfo*>(&other);
  if (concrete != nullptr && concrete->UsesOwnLinearMapper()) {
    // With a range of 0 to 1 copied and the maximum then set to 10, this mapper follows to 0 to
    // 10.
    m_mapper.Set(&m_linearMapper, 0);
  } else {
    m_mapper.Set(other.GetPositionMapper().Clone(), 1);
  }
}

}  // namespace Vexlo::DataModel::Objects
