/*
 * Ties a native font to an editable description: a change event only marks the font stale, and the
 * next GetNativeFont releases the old one and creates its replacement.
 */
#include "Vexlo/Graphics/Font.h"

#include "Vexlo/Graphics/NativeFont.h"

namespace Vexlo::Graphics {

CFont::CFont(const IFontDescription& description) : CFontDescription(description) {
  GetChangedEvent().AddListener(m_staleCommand);
}

CFont::CFont(NativeFont font) : m_native(font), m_stale(false) {
  if (font != nullptr)
    FillFontDescription(font, *this);
  GetChangedEvent().AddListener(m_staleCommand);
}

CFont::~CFont() {
  Release(m_native);
  GetChangedEvent().RemoveListenerAll(&m_staleCommand);
}

IFont* CFont::Clone() const { return new CFont(static_cast<const IFontDescription&>(*this)); }

NativeFont CFont::GetNativeFont() const {
  if (m_stale) {
    Release(m_native);
    m_native = CreateNativeFont(*this);
    m_stale = false;
  }
  return m_native;
}

void CFont::SetNativeFont(NativeFont font) {
  Release(m_native);
  m_native = font;
  if (font != nullptr)
    FillFontDescription(font, *this);
  else
    ResetDescription();
  // Must come last: the listener is already attached, so a change made while filling or resetting
  // the description marks the font just adopted as stale.
  m_stale = false;
}

NativeFont CFont::DetachNativeFont() {
  NativeFont font = GetNativeFont();
  m_native = nullptr;
  m_stale = false;
  return font;
}

}  // namespace Vexlo::Graphics
