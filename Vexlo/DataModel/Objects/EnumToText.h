#pragma once

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/DynamicVector.h"
#include "Vexlo/DataModel/Objects/IParamValueToText.h"

#include <cstdint>

namespace Vexlo::DataModel::Objects {

// Names for the integer values of a parameter: the first name stands for the
// first value, the next for the value after it, and so on ("Off;On" from 0).
class CEnumToText : public IParamValueToText {
 public:
  CEnumToText(const char* list, int32_t firstValue);
  CEnumToText(const CEnumToText& other);
  CEnumToText& operator=(const CEnumToText&) = delete;

  // The name of the value rounded half away from zero, or "Out Of Bounds".
  void ToText(char** out, double value) const override;
  // A name (upper-cased ASCII unless case sensitive), else a typed integer.
  bool FromText(const char* text, double* value) const override;
  IParamValueToText* Clone() const override;
  ~CEnumToText() override = default;

  // The names become the items of list split at ';' (consecutive separators
  // give empty names, an empty or null list no names).
  void SetList(const char* list, int32_t firstValue);
  int32_t GetFirstValue() const { return firstValue_; }
  void SetCaseSensitive(bool caseSensitive) { caseSensitive_ = caseSensitive; }

 private:
  bool NameMatches(const Core::CCharString& name, const char* text) const;

  Core::TDynamicVector<Core::CCharString> names_;
  int32_t firstValue_ = 0;
  bool caseSensitive_ = false;
};

}  // namespace Vexlo::DataModel::Objects
