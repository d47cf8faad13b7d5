/*
 * Stores a font's description and tells listeners when it really changes. Setters compare first
 * and stay silent on an equal value, which spares the fonts listening here a needless rebuild.
 * CopyFrom does the same for a whole description, and the free functions at the end supply the
 * equality and hash by which fonts are looked up.
 */
#include "Vexlo/Graphics/FontDescription.h"

#include <cmath>
#include <cstdint>

#include "Vexlo/CoreUtilities/CharEquals.h"

namespace Vexlo::Graphics {

CFontDescription::CFontDescription(const CFontDescription& other)
    : IFontDescription(other),
      m_face(other.m_face),
      m_width(other.m_width),
      m_height(other.m_height),
      m_quality(other.m_quality),
      m_weight(other.m_weight),
      m_italic(other.m_italic),
      m_underline(other.m_underline),
      m_extraStyle(other.m_extraStyle),
      m_angle(other.m_angle) {}

// The call is qualified because virtual dispatch does not reach derived classes during
// construction.
CFontDescription::CFontDescription(const IFontDescription& source) { CFontDescription::CopyFrom(source); }

void CFontDescription::SetFace(const char* face) {
  if (!m_face.IsDifferentFromText(face))
    return;
  m_face = face;
  m_changed.Notify();
}

void CFontDescription::SetWidth(int width) { Change(m_width, width); }
void CFontDescription::SetHeight(int height) { Change(m_height, height); }
void CFontDescription::SetQuality(int quality) { Change(m_quality, quality); }
void CFontDescription::SetWeight(int weight) { Change(m_weight, weight); }
void CFontDescription::SetItalic(bool italic) { Change(m_italic, italic); }
void CFontDescription::SetUnderline(bool underline) { Change(m_underline, underline); }
void CFontDescription::SetExtraStyle(bool extraStyle) { Change(m_extraStyle, extraStyle); }

void CFontDescription::SetAngle(float angle) {
  if (EqualFontAngles(m_angle, angle))
    return;
  m_angle = angle;
  m_changed.Notify();
}

void CFontDescription::CopyFrom(const IFontDescription& source) {
  if (&source == static_cast<IFontDescription*>(this))
    return;
  // EqualFontDescriptions covers face, angle, height, weight and italic; the other four are
  // compared here. A field missing from both would let a real change go unnoticed.
  const bool same = EqualFontDescriptions(*this, source) && m_width == source.GetWidth() &&
                    m_quality == source.GetQuality() && m_underline == source.IsUnderline() &&
                    m_extraStyle == source.GetExtraStyle();
  if (same)
    return;
  // Assigned directly and not through the setters, so listeners run once and see the complete new
  // description.
  m_face = source.GetFace();
  m_width = source.GetWidth();
  m_height = source.GetHeight();
  m_quality = source.GetQuality();
  m_weight = source.GetWeight();
  m_italic = source.IsItalic();
  m_underline = source.IsUnderline();
  m_extraStyle = source.GetExtraStyle();
  m_angle = source.GetAngle();
  m_changed.Notify();
}

void CFontDescription::ResetDescription() { CopyFrom(CFontDescription()); }

bool EqualFontAngles(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool EqualFontDescriptions(const IFontDescription& a, const IFontDescription& b) {
  return CoreUtilities::CCharEquals()(a.GetFace(), b.GetFace()) &&
         EqualFontAngles(a.GetAngle(), b.GetAngle()) && a.GetHeight() == b.GetHeight() &&
         a.GetWeight() == b.GetWeight() && a.IsItalic() == b.IsItalic();
}

// Only the face is hashed. Descriptions that compare equal therefore hash equally, while two
// heights of one face collide and are told apart by EqualFontDescriptions. The upper half is
// folded in so that a 32-bit size_t still depends on it.
size_t HashFontDescription(const IFontDescription& description) {
  const uint64_t hash = CoreUtilities::CCharHash()(description.GetFace());
  return static_cast<size_t>(hash ^ (hash >> 32));
}

}  // namespace Vexlo::Graphics
