/*
 * Calls run both ways through these pure interfaces: the host drives the plug-in's IPlugView and
 * gives it an IPlugFrame through setFrame, and the view asks for a new size through that frame. On
 * Linux the plug-in registers its own handler objects with the host's IRunLoop, which calls them
 * back.
 */
#pragma once
// A plug-in's editor view, the host's frame around it, and on Linux the
// host's run loop, on which the editor registers its descriptors and timers.

#include "Platform/VST3/VST3Base.h"

namespace Platform::VST3 {

// The parent an editor is embedded in on Linux: an X11 window id.
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kEditorViewName = "editor";

// Holds edges, not a size: left 10 and right 650 make a width of 640. The field order and width
// differ from the VST 2 ERect, so the two cannot be copied bytewise.
struct ViewRect
{
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

class IPlugFrame;

class IPlugView : public FUnknown
{
public:
    virtual tresult isPlatformTypeSupported(FIDString type) = 0;
    // For an X11 parent, the pointer's value is itself the window id, not the address of one.
    virtual tresult attached(void* parent, FIDString type) = 0;
    virtual tresult removed() = 0;
    virtual tresult onWheel(float distance) = 0;
    virtual tresult onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult getSize(ViewRect* size) = 0;
    virtual tresult onSize(ViewRect* newSize) = 0;
    virtual tresult onFocus(TBool state) = 0;
    virtual tresult setFrame(IPlugFrame* frame) = 0;
    // Yes is kResultTrue, which is 0, so a plain truth test on the answer would read it backwards.
    virtual tresult canResize() = 0;
    virtual tresult checkSizeConstraint(ViewRect* rect) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);
};

class IPlugFrame : public FUnknown
{
public:
    virtual tresult resizeView(IPlugView* view, ViewRect* newSize) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);
};

namespace Linux {

using FileDescriptor = int;
using TimerInterval = uint64;

class IEventHandler : public FUnknown
{
public:
    virtual void onFDIsSet(FileDescriptor fd) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);
};

class ITimerHandler : public FUnknown
{
public:
    virtual void onTimer() = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);
};

class IRunLoop : public FUnknown
{
public:
    virtual tresult registerEventHandler(IEventHandler* handler, FileDescriptor fd) = 0;
    // Takes no descriptor: the handler pointer alone identifies what to drop.
    virtual tresult unregisterEventHandler(IEventHandler* handler) = 0;
    virtual tresult registerTimer(ITimerHandler* handler, TimerInterval milliseconds) = 0;
    virtual tresult unregisterTimer(ITimerHandler* handler) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);
};

} // namespace Linux

} // namespace Platform::VST3
