/*
 * Converts text between the interface's UTF-16 and UTF-8, and copies it into fixed-size buffers.
 * Malformed input does not stop a conversion: each broken piece becomes U+FFFD and decoding goes
 * on behind it. CopyToUTF16 converts the whole text first and leaves the cut and the terminating
 * zero to CopyUTF16.
 */
#include "Platform/VST3/VST3Strings.h"

namespace Platform::VST3 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Spreads the bits over one to four bytes, six per continuation byte. U+20AC takes the three-byte
// branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
void AppendUTF8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUTF16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The remaining 20 bits are split in two tens: U+1F600 leaves 0xF600, giving 0xD800 + 0x3D
        // and 0xDC00 + 0x200, the pair D83D DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// One character from UTF-8 at text; advances past what it consumed.
char32_t NextUTF8(const unsigned char*& text)
{
    const unsigned char lead = *text++;
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        // A stray continuation byte or a lead of 0xF8 and above; one byte is already consumed, so
        // the caller's loop still advances.
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The offending byte is not consumed but decoded next: E2 82 41 yields U+FFFD and then
        // "A". The terminating zero fails this test too, so a sequence cut short never reads past
        // the end.
        if ((*text & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (*text++ & 0x3F);
    }
    // Smallest value each length may encode, indexed by extra. It rejects overlong forms: C0 80
    // decodes to 0, below 0x80, and would otherwise put a zero inside the text.
    static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kMinimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return kReplacement;
    return c;
}

} // namespace

int UTF16Length(const char16* text, int maxChars)
{
    // Null text counts as empty. The limit is tested before the unit is read, so a full buffer
    // without a terminating zero is fine.
    int length = 0;
    if (text)
        while (length < maxChars && text[length])
            ++length;
    return length;
}

std::string ToUTF8(const char16* text, int maxChars)
{
    std::string out;
    const int length = UTF16Length(text, maxChars);
    for (int i = 0; i < length; ++i) {
        const char16 unit = text[i];
        // The bound on i + 1 keeps the look-ahead inside the text; a high half at the very end
        // falls to the next branch and becomes U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUTF8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUTF8(out, kReplacement);
        } else {
            AppendUTF8(out, unit);
        }
    }
    return out;
}

std::u16string ToUTF16(const char* text)
{
    std::u16string out;
    if (!text)
        return out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes)
        AppendUTF16(out, NextUTF8(bytes));
    return out;
}

int CopyUTF16(const char16* text, char16* buffer, int capacity)
{
    if (!buffer || capacity <= 0)
        return 0;
    // One unit is kept for the terminating zero, so a capacity of 1 gives an empty string. With
    // capacity 4 and two letters followed by a pair, length is 3 and ends on the high half; the
    // step back below makes it 2.
    int length = UTF16Length(text, capacity - 1);
    // Never leave half of a surrogate pair at the cut.
    if (length > 0 && length == capacity - 1 && text[length] && text[length - 1] >= 0xD800 &&
        text[length - 1] <= 0xDBFF)
        --length;
    for (int i = 0; i < length; ++i)
        buffer[i] = text[i];
    buffer[length] = 0;
    return length;
}

int CopyToUTF16(const char* text, char16* buffer, int capacity)
{
    const std::u16string converted = ToUTF16(text);
    // Null text arrives here as an empty string, so a usable buffer still gets its zero. The
    // result counts UTF-16 units without that zero.
    return CopyUTF16(converted.c_str(), buffer, capacity);
}

} // namespace Platform::VST3
