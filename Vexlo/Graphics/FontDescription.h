#pragma once

#include <cstddef>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Graphics/IFont.h"

namespace Vexlo::Graphics {

// The nine fields of a font description with a changed event, notified once
// after every change.
class CFontDescription : public virtual IFontDescription {
public:
  CFontDescription() = default;
  // Copies the fields; the copy starts with no listeners.
  CFontDescription(const CFontDescription& other);
  // The defaults, then CopyFrom(source).
  explicit CFontDescription(const IFontDescription& source);
  CFontDescription& operator=(const CFontDescription&) = delete;
  ~CFontDescription() override = default;

  void SetFace(const char* face) override;
  const char* GetFace() const override { return m_face.GetString(); }
  void SetWidth(int width) override;
  int GetWidth() const override { return m_width; }
  void SetHeight(int height) override;
  int GetHeight() const override { return m_height; }
  void SetQuality(int quality) override;
  int GetQuality() const override { return m_quality; }
  void SetWeight(int weight) override;
  int GetWeight() const override { return m_weight; }
  void SetItalic(bool italic) override;
  bool IsItalic() const override { return m_italic; }
  void SetUnderline(bool underline) override;
  bool IsUnderline() const override { return m_underline; }
  void SetExtraStyle(bool extraStyle) override;
  bool GetExtraStyle() const override { return m_extraStyle; }
  void SetAngle(float angle) override;
  float GetAngle() const override { return m_angle; }

  // Takes every field of the source, notifying once when any changed. Fonts
  // that agree on the five key fields (face, angle, height, weight, italic)
  // share one native font, so a copy between them keeps its native font.
  virtual void CopyFrom(const IFontDescription& source);
  // Back to the defaults.
  void ResetDescription();

  Core::CEventProvider& GetChangedEvent() { return m_changed; }

private:
  template <class T>
  void Change(T& field, const T& value) {
    if (field == value)
      return;
    field = value;
    m_changed.Notify();
  }

  Core::CCharString m_face;
  int m_width = 0;
  int m_height = 0;
  int m_quality = 1;
  int m_weight = kNormalWeight;
  bool m_italic = false;
  bool m_underline = false;
  bool m_extraStyle = false;
  float m_angle = 0.0f;
  Core::CEventProvider m_changed;
};

// Angles compare as floats, with not-a-number equal to itself so that such a
// font still finds its own cache entry.
bool EqualFontAngles(float a, float b);
// Equality and hash of the five key fields; width, quality, underline and
// the extra style make no other native font.
bool EqualFontDescriptions(const IFontDescription& a, const IFontDescription& b);
size_t HashFontDescription(const IFontDescription& description);

}  // namespace Vexlo::Graphics
