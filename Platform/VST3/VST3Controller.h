/*
 * Lets a host list, convert and set a plug-in's parameters, and lets the plug-in report edits
 * back. The host hands its IComponentHandler to IEditController::setComponentHandler, and the
 * controller then announces each edit through beginEdit, performEdit and endEdit. Knob modes, MIDI
 * mapping and units are separate interfaces extending FUnknown, so they are asked for through
 * queryInterface and may be absent. Parameters are listed by index but addressed by ParamID in the
 * other calls.
 */
#pragma once
// The edit side of a plug-in: its controller with the parameter records,
// the host's component handler through which it reports edits, units and
// program lists, and the mapping of MIDI controllers onto parameters.

#include "Platform/VST3/VST3Component.h"

namespace Platform::VST3 {

// Declared only: createView returns a pointer, for which an incomplete type is enough, so no view
// header is needed here.
class IPlugView;

using UnitID = int32;
using ProgramListID = int32;
using CtrlNumber = int16;
using KnobMode = int32;

inline constexpr UnitID kRootUnitId = 0;
// Has to differ from 0, which is already the root unit's own ID.
inline constexpr UnitID kNoParentUnitId = -1;
inline constexpr ProgramListID kNoProgramListId = -1;

// Numbered just past the MIDI controllers 0 to 127, so that these two messages, which are not
// control changes in MIDI, can also be passed to getMidiControllerAssignment.
enum ControllerNumbers : CtrlNumber { kAfterTouch = 128, kPitchBend = 129 };
enum KnobModes : KnobMode { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

// No padding arises: id and three 256-byte strings end at 772, and stepCount brings that to 776, a
// multiple of 8 as the double requires. The last three fields end at 792.
struct ParameterInfo
{
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };

    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // 0 means a continuous parameter; n means n + 1 distinct values, so an on/off switch has 1 and
    // a choice of four has 3.
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

// Single bits, so one restartComponent call can report several changes: latency and parameter
// titles together are 8 | 16 = 24.
enum RestartFlags : int32 {
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
    kMidiCCAssignmentChanged = 1 << 5,
};

class IComponentHandler : public FUnknown
{
public:
    virtual tresult beginEdit(ParamID id) = 0;
    // Belongs between beginEdit and endEdit for the same id, which lets the host treat a whole
    // drag as one gesture.
    virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult endEdit(ParamID id) = 0;
    virtual tresult restartComponent(int32 flags) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
};

class IComponentHandler2 : public FUnknown
{
public:
    virtual tresult setDirty(TBool state) = 0;
    virtual tresult requestOpenEditor(FIDString name) = 0;
    virtual tresult startGroupEdit() = 0;
    virtual tresult finishGroupEdit() = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC);
};

class IEditController : public IPluginBase
{
public:
    // Takes the state written by IComponent::getState, so that the controller can match the
    // processor's values. setState and getState below carry the controller's own data instead.
    virtual tresult setComponentState(IBStream* state) = 0;
    virtual tresult setState(IBStream* state) = 0;
    virtual tresult getState(IBStream* state) = 0;
    virtual int32 getParameterCount() = 0;
    virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
    // As a parameter, String128 is just a pointer: the callee must itself stay within 128 units,
    // terminating zero included.
    virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
    virtual tresult getParamValueByString(ParamID id, char16* string, ParamValue& valueNormalized) = 0;
    virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue getParamNormalized(ParamID id) = 0;
    virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
    virtual IPlugView* createView(FIDString name) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
};

class IEditController2 : public FUnknown
{
public:
    virtual tresult setKnobMode(KnobMode mode) = 0;
    virtual tresult openHelp(TBool onlyCheck) = 0;
    virtual tresult openAboutBox(TBool onlyCheck) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038);
};

class IMidiMapping : public FUnknown
{
public:
    // id is an output and counts only when the call succeeds.
    virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                ParamID& id) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
};

class IUnitHandler : public FUnknown
{
public:
    virtual tresult notifyUnitSelection(UnitID unitId) = 0;
    virtual tresult notifyProgramListChange(ProgramListID listId, int32 programIndex) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x4B5147F8, 0x4654486B, 0x8DAB30BA, 0x163A3C56);
};

// parentUnitId links the units into a tree, ending at kNoParentUnitId. Size without padding: 4 + 4
// + 256 + 4 = 268.
struct UnitInfo
{
    UnitID id;
    UnitID parentUnitId;
    String128 name;
    ProgramListID programListId;
};

struct ProgramListInfo
{
    ProgramListID id;
    String128 name;
    int32 programCount;
};

// Units and lists are walked by index, but the calls about one of them take the ID found in its
// record; an index is not a substitute.
class IUnitInfo : public FUnknown
{
public:
    virtual int32 getUnitCount() = 0;
    virtual tresult getUnitInfo(int32 unitIndex, UnitInfo& info) = 0;
    virtual int32 getProgramListCount() = 0;
    virtual tresult getProgramListInfo(int32 listIndex, ProgramListInfo& info) = 0;
    virtual tresult getProgramName(ProgramListID listId, int32 programIndex, String128 name) = 0;
    virtual tresult getProgramInfo(ProgramListID listId, int32 programIndex, CString attributeId,
                                   String128 attributeValue) = 0;
    virtual tresult hasProgramPitchNames(ProgramListID listId, int32 programIndex) = 0;
    virtual tresult getProgramPitchName(ProgramListID listId, int32 programIndex, int16 midiPitch,
                                        String128 name) = 0;
    virtual UnitID getSelectedUnit() = 0;
    virtual tresult selectUnit(UnitID unitId) = 0;
    virtual tresult getUnitByBus(int32 type, int32 direction, int32 busIndex, int32 channel, UnitID& unitId) = 0;
    // One integer carries either kind of ID. UnitID and ProgramListID are both aliases of int32,
    // so the compiler does not notice a mix-up.
    virtual tresult setUnitProgramData(int32 listOrUnitId, int32 programIndex, IBStream* data) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x3D4BD6B5, 0x913A4FD2, 0xA886E768, 0xA5EB92C1);
};

static_assert(sizeof(ParameterInfo) == 792);
static_assert(sizeof(UnitInfo) == 268);
static_assert(sizeof(ProgramListInfo) == 264);

} // namespace Platform::VST3
