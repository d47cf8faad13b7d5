#pragma once

#include "Vexlo/Graphics/PlatformTypes.h"

namespace Vexlo::Graphics {

// What a font looks like. Setters change a field, and notify, only when the
// value differs.
class IFontDescription {
public:
  static constexpr int kNormalWeight = 400;
  static constexpr int kBoldWeight = 700;
  // Quality values: 0 default, 1 anti-aliased, 2 the skins' "cleartype",
  // 3 not anti-aliased.
  static constexpr int kNoAntiAliasQuality = 3;

  virtual void SetFace(const char* face) = 0;
  // Valid until the face changes; never null.
  virtual const char* GetFace() const = 0;
  // Character width in pixels, 0 for the natural width; kept for skins, no
  // part of the native font.
  virtual void SetWidth(int width) = 0;
  virtual int GetWidth() const = 0;
  // Size in pixels.
  virtual void SetHeight(int height) = 0;
  virtual int GetHeight() const = 0;
  virtual void SetQuality(int quality) = 0;
  virtual int GetQuality() const = 0;
  virtual void SetWeight(int weight) = 0;
  virtual int GetWeight() const = 0;
  virtual void SetItalic(bool italic) = 0;
  virtual bool IsItalic() const = 0;
  virtual void SetUnderline(bool underline) = 0;
  virtual bool IsUnderline() const = 0;
  // A third style flag that skins store and copy; nothing draws it.
  virtual void SetExtraStyle(bool extraStyle) = 0;
  virtual bool GetExtraStyle() const = 0;
  // Degrees, counter-clockwise on screen.
  virtual void SetAngle(float angle) = 0;
  virtual float GetAngle() const = 0;
  virtual ~IFontDescription() = default;
};

// A description that makes the native font it stands for, lazily.
class IFont : public virtual IFontDescription {
public:
  // A new font with a copy of the description, owned by the caller.
  virtual IFont* Clone() const = 0;
  // The native font of the current description, or null; the font keeps it.
  virtual NativeFont GetNativeFont() const = 0;
};

}  // namespace Vexlo::Graphics
