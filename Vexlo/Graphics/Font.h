#pragma once

#include "Vexlo/Core/Command.h"
#include "Vexlo/Graphics/FontDescription.h"

namespace Vexlo::Graphics {

// A font that owns its native font and rebuilds it, lazily, after its
// description changed.
class CFont : public CFontDescription, public IFont {
public:
  // The description copied; no native font yet.
  explicit CFont(const IFontDescription& description);
  CFont(const CFont& other) : CFont(static_cast<const IFontDescription&>(other)) {}
  // Adopts the native font (not retained) and takes its description; null
  // gives the default description.
  explicit CFont(NativeFont font);
  CFont& operator=(const CFont&) = delete;
  ~CFont() override;

  IFont* Clone() const override;
  NativeFont GetNativeFont() const override;
  // Releases the current native font and adopts this one, with its
  // description.
  void SetNativeFont(NativeFont font);
  // Hands the native font to the caller; until the description changes, the
  // font then has none.
  NativeFont DetachNativeFont();

private:
  void MarkStale() { m_stale = true; }

  mutable NativeFont m_native = nullptr;
  mutable bool m_stale = true;
  Core::TCommand<CFont> m_staleCommand{this, &CFont::MarkStale};
};

}  // namespace Vexlo::Graphics
