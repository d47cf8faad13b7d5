/*
 * Converts a 16-byte VST 3 class id to and from 32 hex digits, two per byte in storage order, and
 * compares ids bytewise.
 */
#include <cstring>

#include "Vexlo/Audio/VST3Host/VST3PluginLoader.h"

namespace Vexlo::Audio::VST3Host {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // Negative, so that it can't be confused with a digit's value of 0 to 15.
    return -1;
}

} // namespace

bool CVST3ClassID::operator==(const CVST3ClassID& other) const
{
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

Core::CCharString CVST3ClassID::ToString() const
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char text[33];
    for (int i = 0; i < 16; ++i) {
        // High half first: the byte 0xA5 becomes 'A', then '5'.
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0x0F];
    }
    text[32] = '\0';
    return Core::CCharString(text);
}

bool CVST3ClassID::FromString(const char* text)
{
    if (text == nullptr || std::strlen(text) != 32)
        return false;
    // Parsed aside, so a bad digit late in the text leaves the id as it was.
    uint8_t parsed[16];
    for (int i = 0; i < 16; ++i) {
        const int high = HexValue(text[2 * i]);
        const int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        parsed[i] = static_cast<uint8_t>(high << 4 | low);
    }
    std::memcpy(bytes, parsed, sizeof bytes);
    return true;
}

} // namespace Vexlo::Audio::VST3Host
