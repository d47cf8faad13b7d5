#pragma once
// The capture value wrappers that publish members of core and data-model
// objects, one per owner and member type. Their creators choose the owner's
// events to hand over; the comments name the members they bind.

#include "Vexlo/Containers/ICount.h"
#include "Vexlo/Core/Capture.h"
#include "Vexlo/Core/Enable.h"
#include "Vexlo/Core/RefreshTime.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/DataModel/CaptureValueWrapper.h"
#include "Vexlo/DataModel/IObjectInfo.h"
#include "Vexlo/DataModel/Objects/CaptureParam.h"
#include "Vexlo/DataModel/Objects/IAction.h"
#include "Vexlo/DataModel/Objects/IParamInfo.h"

namespace Vexlo::DataModel {

template <class Owner, class T, class SetT = T>
using TParamWrapper = TCaptureValueWrapper<Owner, Objects::IConstParamInfo, Objects::CParamInfo, T, SetT>;
template <class Owner, class T>
using TConstParamWrapper = TConstCaptureValueWrapper<Owner, Objects::IConstParamInfo, Objects::CParamInfo, T>;
template <class Owner>
using TStringWrapper =
    TCaptureValueWrapper<Owner, Objects::IConstStringInfo, Objects::CStringInfo, const char*, const char*>;
template <class Owner>
using TConstStringWrapper =
    TConstCaptureValueWrapper<Owner, Objects::IConstStringInfo, Objects::CStringInfo, const char*>;

// Core owners.
using CDoubleValueWrapper = TParamWrapper<Core::TValue<double>, double>;  // GetValue, SetValue
using CBoolValueWrapper = TParamWrapper<Core::TValue<bool>, bool>;        // GetValue, SetValue
using CConstDoubleValueWrapper = TConstParamWrapper<Core::TIConstValue<double>, double>;  // GetValue
using CConstIntValueWrapper = TConstParamWrapper<Core::TIConstValue<int>, int>;           // GetValue
using CEnableWrapper = TParamWrapper<Core::IEnable, bool>;             // IsEnabled, Enable
using CRefreshTimeWrapper = TParamWrapper<Core::IRefreshTime, int>;    // GetRefreshTime, SetRefreshTime
using CConstCountWrapper = TConstParamWrapper<Containers::IConstCount, int>;  // GetCount
using CCountWrapper = TParamWrapper<Containers::ICount, int>;                 // GetCount, SetCount
using CCapturingWrapper = TConstParamWrapper<Core::IConstCapture, bool>;      // IsCaptured

// Data-model owners.
using CConstObjectNameWrapper = TConstStringWrapper<IConstObjectInfo>;  // GetName
using CObjectNameWrapper = TStringWrapper<IObjectInfo>;                 // GetName, SetName
// GetDefaultValue, GetMinValue, GetMaxValue; GetUnit.
using CConstParamInfoValueWrapper = TConstParamWrapper<Objects::IConstParamInfo, double>;
using CConstParamInfoTextWrapper = TConstStringWrapper<Objects::IConstParamInfo>;
// The same with SetDefaultValue, SetMinValue, SetMaxValue; SetUnit.
using CParamInfoValueWrapper = TParamWrapper<Objects::IParamInfo, double>;
using CParamInfoTextWrapper = TStringWrapper<Objects::IParamInfo>;
using CActionRunningWrapper = TConstParamWrapper<Objects::IConstAction, bool>;  // IsRunning
// GetValue, SetValue, BeginCapture, EndCapture and the three events.
using CCaptureParamWrapper = TParamWrapper<Objects::CCaptureParam, double>;

}  // namespace Vexlo::DataModel
