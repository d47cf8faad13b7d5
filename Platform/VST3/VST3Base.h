#pragma once
// Our own definitions of the VST 3 binary interface, base part: the scalar
// types, result codes, 16-byte identifiers and the reference-counted root
// interface every other one extends.
//
// Everything here is written from the interface's published facts (member
// order, record layouts, identifier values). The order of each interface's
// pure virtual functions is its table of virtual functions and therefore the
// ABI: never reorder, insert or remove members, and never give an interface
// a virtual destructor (it would add slots the plug-ins do not have).
//
// On Linux the interface is not COM-compatible: result codes are small
// integers, and an identifier's 16 bytes are its four 32-bit words in
// big-endian order.

#include <cstdint>
#include <cstring>

namespace Platform::VST3 {

using int8 = char;
using uint8 = unsigned char;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;
using TBool = uint8;
using char8 = char;
using char16 = char16_t;
using tresult = int32;
using TUID = int8[16];
using FIDString = const char8*;
using String128 = char16[128];
using CString = const char8*;

enum : tresult {
    kNoInterface = -1,
    kResultOk = 0,
    kResultTrue = 0,
    kResultFalse = 1,
    kInvalidArgument = 2,
    kNotImplemented = 3,
    kInternalError = 4,
    kNotInitialized = 5,
    kOutOfMemory = 6,
};

// The 16 bytes of an interface or class identifier.
struct InterfaceID
{
    int8 bytes[16];

    const int8* Get() const { return bytes; }
    bool Matches(const int8* other) const { return other && std::memcmp(bytes, other, 16) == 0; }
};

constexpr InterfaceID MakeInterfaceID(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
{
    InterfaceID id{};
    const uint32 words[4] = {l1, l2, l3, l4};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b)
            id.bytes[w * 4 + b] = static_cast<int8>((words[w] >> (24 - 8 * b)) & 0xFF);
    return id;
}

class FUnknown
{
public:
    virtual tresult queryInterface(const TUID iid, void** object) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
};

// A class identifier with its text form: 32 upper-case hexadecimal digits,
// two per byte in the identifier's byte order.
class FUID
{
public:
    FUID() = default;
    FUID(uint32 l1, uint32 l2, uint32 l3, uint32 l4) : id_(MakeInterfaceID(l1, l2, l3, l4)) {}
    explicit FUID(const InterfaceID& id) : id_(id) {}
    static FUID FromTUID(const int8* bytes)
    {
        FUID uid;
        if (bytes)
            std::memcpy(uid.id_.bytes, bytes, 16);
        return uid;
    }

    // Exactly 32 hexadecimal digits, either case; anything else leaves the
    // identifier unchanged and answers false.
    bool FromString(const char* text);
    // 33 characters of room: the digits and the terminating zero.
    void ToString(char* text) const;

    const int8* GetTUID() const { return id_.bytes; }
    void CopyTo(int8* bytes) const { std::memcpy(bytes, id_.bytes, 16); }
    bool IsValid() const
    {
        for (int8 byte : id_.bytes)
            if (byte)
                return true;
        return false;
    }
    bool operator==(const FUID& other) const { return std::memcmp(id_.bytes, other.id_.bytes, 16) == 0; }
    bool operator!=(const FUID& other) const { return !(*this == other); }

private:
    InterfaceID id_{};
};

inline bool FUID::FromString(const char* text)
{
    if (!text || std::strlen(text) != 32)
        return false;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    InterfaceID parsed{};
    for (int i = 0; i < 16; ++i) {
        const int high = digit(text[2 * i]);
        const int low = digit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        parsed.bytes[i] = static_cast<int8>(high * 16 + low);
    }
    id_ = parsed;
    return true;
}

inline void FUID::ToString(char* text) const
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        const auto byte = static_cast<uint8>(id_.bytes[i]);
        text[2 * i] = kDigits[byte >> 4];
        text[2 * i + 1] = kDigits[byte & 0x0F];
    }
    text[32] = 0;
}

// The stream the plug-in reads its state from and writes it to.
class IBStream : public FUnknown
{
public:
    enum IStreamSeekMode : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

    virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult seek(int64 position, int32 mode, int64* result) = 0;
    virtual tresult tell(int64* position) = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
};

class IPluginBase : public FUnknown
{
public:
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;

    static constexpr InterfaceID iid = MakeInterfaceID(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
};

} // namespace Platform::VST3
