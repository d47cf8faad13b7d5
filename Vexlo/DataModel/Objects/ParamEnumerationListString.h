#pragma once

#include <cstdint>

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/CaptureObject.h"
#include "Vexlo/DataModel/Objects/CaptureString.h"
#include "Vexlo/DataModel/Objects/EnumToText.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"

namespace Vexlo::DataModel::Objects {

// A captured string holding a parameter's enumeration names ("Off;Low;High"),
// through which a skin or a script renames the parameter's values at run
// time. A non-empty list makes the parameter's description show these names,
// counted from the rounded minimum; an empty list gives it back its saved
// (numeric) converter.
class CParamTextEnumValueBuilderString : public CCaptureString,
                                         public virtual TICaptureObjectWrapper<const char*, IConstStringInfo> {
public:
  // Either may be null. The saved converter is taken over; the description
  // only borrows it (and the enumeration converter), and must outlive this
  // object or be disconnected first.
  CParamTextEnumValueBuilderString(IParamInfo* info, IParamValueToText* savedConverter);
  CParamTextEnumValueBuilderString(const CParamTextEnumValueBuilderString&) = delete;
  CParamTextEnumValueBuilderString& operator=(const CParamTextEnumValueBuilderString&) = delete;
  ~CParamTextEnumValueBuilderString() override;

  void SetValue(const char* text) override;
  // The description keeps showing what it shows, through a copy of its own:
  // it must not go on borrowing converters that die with this object.
  void Disconnect() override;

  void SetCaseSensitive(bool caseSensitive) { m_enumConverter.SetCaseSensitive(caseSensitive); }

private:
  void OnInfoChanged();
  int32_t FirstValue() const;

  CEnumToText m_enumConverter;
  IParamValueToText* m_savedConverter;
  IParamInfo* m_info;
  Core::TCommand<CParamTextEnumValueBuilderString> m_infoCommand;
};

}  // namespace Vexlo::DataModel::Objects
