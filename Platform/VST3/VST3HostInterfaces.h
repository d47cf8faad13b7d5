/*
 * Carries messages between a component and its controller without either knowing the other's
 * class. A sender gets an IMessage from IHostApplication::createInstance, names it, fills the list
 * from getAttributes and passes it to notify on the peer it received through connect. The receiver
 * reads the values back under the same attribute IDs.
 */
#pragma once
// What the host offers a plug-in's component and controller: the host
// application (its name, and messages and attribute lists made on request),
// and the connection points through which component and controller talk.

#include "Platform/VST3/VST3Base.h"

namespace Platform::VST3 {

using AttrID = const char*;

class IAttributeList : public FUnknown
{
public:
    virtual tresult setInt(AttrID id, int64 value) = 0;
    virtual tresult getInt(AttrID id, int64& value) = 0;
    virtual tresult setFloat(AttrID id, double value) = 0;
    virtual tresult getFloat(AttrID id, double& value) = 0;
    virtual tresult setString(AttrID id, const char16* string) = 0;
    // The size is in bytes, not characters: a buffer of 128 char16 units is passed as 256.
    virtual tresult getString(AttrID id, char16* string, uint32 sizeInBytes) = 0;
    virtual tresult setBinary(AttrID id, const void* data, uint32 sizeInBytes) = 0;
    // Hands out a pointer rather than filling a buffer, so the data remains the list's and must be
    // copied if it is needed longer.
    virtual tresult getBinary(AttrID id, const void*& data, uint32& sizeInBytes) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x1E5F0AEB, 0xCC7F4533, 0xA2544011, 0x38AD5EE4);
};

class IMessage : public FUnknown
{
public:
    virtual FIDString getMessageID() = 0;
    virtual void setMessageID(FIDString id) = 0;
    virtual IAttributeList* getAttributes() = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x936F033B, 0xC6C047DB, 0xBB0882F8, 0x13C1E613);
};

class IConnectionPoint : public FUnknown
{
public:
    virtual tresult connect(IConnectionPoint* other) = 0;
    virtual tresult disconnect(IConnectionPoint* other) = 0;
    virtual tresult notify(IMessage* message) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x70A4156F, 0x6E6E4026, 0x989148BF, 0xAA60D8D1);
};

class IHostApplication : public FUnknown
{
public:
    virtual tresult getName(String128 name) = 0;
    // On success the object comes with a reference that the caller has to release.
    virtual tresult createInstance(TUID cid, TUID iid, void** object) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
};

} // namespace Platform::VST3
