#pragma once

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/DataModel/Objects/IParamValueToText.h"

namespace Vexlo::Core {
class IMessageLog;
}  // namespace Vexlo::Core

namespace Vexlo::DataModel::Objects {

// The numeric converter: a printf format for the number, optional rounding to
// significant digits, SI prefixes by thousands, and a text template in which
// "{value}" stands for the formatted number ("{value}Hz" gives "1.50kHz").
//
// The micro prefix is the single byte 0xB5 (ISO 8859-1), as the texts of the
// model have always carried it; text leaving for the display or a host goes
// through MakeDisplayText (DisplayText.h), which makes it UTF-8.
class CParamValueToText : public IParamValueToText {
 public:
  // A format that ParseValueFormat refuses is replaced by
  // kDefaultValueFormat, with a warning in log when one is given.
  CParamValueToText(const char* format, bool useUnitPrefixes, const char* templ,
                    Core::IMessageLog* log = nullptr);
  // Copies every setting; the change event starts without listeners.
  CParamValueToText(const CParamValueToText& other);
  CParamValueToText& operator=(const CParamValueToText&) = delete;

  void ToText(char** out, double value) const override;
  // The leading number of the text: "1.5 kHz" reads as 1.5 (neither the
  // template nor prefixes are interpreted).
  bool FromText(const char* text, double* value) const override;
  IParamValueToText* Clone() const override;
  ~CParamValueToText() override = default;

  // The setters notify the change event only when the value differs.
  void SetTemplate(const char* templ);
  // Refuses (false, format kept, warning in log when given) a format that
  // ParseValueFormat refuses.
  bool SetFormat(const char* format, Core::IMessageLog* log = nullptr);
  void SetUseUnitPrefixes(bool use);
  // -1 (or any n <= 0) turns rounding off.
  void SetSignificantDigits(int digits);
  void SetDropTrailingZeros(bool drop);
  void SetAddSpaceAfterValue(bool add);

  const char* GetTemplate() const { return template_.GetString(); }
  const char* GetFormat() const { return format_.GetString(); }
  bool GetUseUnitPrefixes() const { return useUnitPrefixes_; }
  int GetSignificantDigits() const { return significantDigits_; }
  bool GetDropTrailingZeros() const { return dropTrailingZeros_; }
  bool GetAddSpaceAfterValue() const { return addSpaceAfterValue_; }
  Core::IEventProvider& GetChangedEvent() { return changedEvent_; }

  // Appends what "{value}" becomes: the rounded number in the format, its
  // trailing zeros dropped when asked, the space when asked, then the
  // prefix.
  void FormatValue(double value, Core::CCharString& out) const;

 protected:
  void NotifyChanged() const { changedEvent_.Notify(); }

 private:
  Core::CCharString template_;
  Core::CCharString format_;
  bool useUnitPrefixes_;
  Core::CEventProvider changedEvent_;
  int significantDigits_ = -1;
  bool dropTrailingZeros_ = false;
  bool addSpaceAfterValue_ = false;
};

}  // namespace Vexlo::DataModel::Objects
