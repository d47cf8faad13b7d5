/*
 * Defines how a host gets from a loaded module to its objects. It looks up the exported functions
 * by name, calls the entry function, fetches the factory and reads a class record for each index
 * below countClasses. A chosen record's cid then goes to createInstance, and the exit function
 * comes last, after the objects are released.
 */
#pragma once
// The module's factory and the records that describe its classes, and the
// functions a Linux module exports.

#include "Platform/VST3/VST3Base.h"

namespace Platform::VST3 {

inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";

struct PFactoryInfo
{
    char8 vendor[64];
    char8 url[256];
    char8 email[128];
    int32 flags;
};

struct PClassInfo
{
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
};

// Starts with the same four fields as PClassInfo, in the same order, and adds the rest behind
// them.
struct PClassInfo2
{
    TUID cid;
    int32 cardinality;
    char8 category[32];
    char8 name[64];
    uint32 classFlags;
    char8 subCategories[128];
    char8 vendor[64];
    char8 version[64];
    char8 sdkVersion[64];
};

class IPluginFactory : public FUnknown
{
public:
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
    // Despite their string type, cid and iid point at 16 raw identifier bytes. A zero byte may
    // occur anywhere in them, so string functions must not be used on them.
    virtual tresult createInstance(FIDString cid, FIDString iid, void** object) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
};

class IPluginFactory2 : public IPluginFactory
{
public:
    // Comes after the inherited functions, so the same object still works through an
    // IPluginFactory pointer.
    virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
};

// The exported functions of a Linux module.
using ModuleEntryFunction = bool (*)(void* sharedLibraryHandle);
using ModuleExitFunction = bool (*)();
using GetFactoryFunction = IPluginFactory* (*)();
inline constexpr const char* kModuleEntryName = "ModuleEntry";
inline constexpr const char* kModuleExitName = "ModuleExit";
inline constexpr const char* kGetFactoryName = "GetPluginFactory";

} // namespace Platform::VST3
