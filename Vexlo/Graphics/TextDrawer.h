#pragma once
// The drawable that shows one line of text taken from an observable text
// value: the labels, value displays and captions of skins and dialogs. It
// can size itself to its text and shorten text wider than itself.

#include <cstdint>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/Value.h"
#include "Vexlo/Graphics/Color.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/TextFormat.h"

namespace Vexlo::Graphics {

class IFont;

// How text wider than its drawable is shortened; the skins' "fit_text"
// values are "truncate", "ellipsis" and "abbreviate". Any other value draws
// the text whole.
namespace TextTruncation {
enum EMode : int32_t {
  kNone = 0,
  kTruncate = 1,    // trailing characters dropped until it fits
  kEllipsis = 2,    // trailing characters dropped until the rest and "..." fit
  kAbbreviate = 3,  // abbreviated to ever shorter lengths until it fits
};
}  // namespace TextTruncation

// The text as the mode shortens it to the width, measured on the surface
// with its current font. Characters go whole: UTF-8 text stays valid. Text
// that cannot fit becomes "..." with the ellipsis and empty otherwise.
Core::CCharString FitTextToWidth(IDrawSurface& surface, const char* text, int width, int mode);

class CTextDrawer : public C2DGraphicsBase {
public:
  // Follows the source until it goes; the source must outlive the drawer.
  // Draws in a copy of the font, the default font when null.
  explicit CTextDrawer(const Core::TIConstValue<const char*>& source, const IFont* font = nullptr);
  ~CTextDrawer() override;
  CTextDrawer(const CTextDrawer&) = delete;
  CTextDrawer& operator=(const CTextDrawer&) = delete;

  // Keeps a copy of the font. This and the format setter always repaint and
  // re-apply the automatic size, even for what the drawer already holds.
  void SetFont(const IFont& font);
  const IFont& GetFont() const { return *m_font; }
  void SetTextFormat(const CTextFormat& format);
  const CTextFormat& GetTextFormat() const { return m_format; }
  // The colour setters, the transparency and the mode repaint on a change.
  void SetTextColor(const CColor& color);
  // Packed as red | green << 8 | blue << 16.
  uint32_t GetTextColor() const { return m_textColor.ToPacked(); }
  void SetBackgroundColor(const CColor& color);
  const CColor& GetBackgroundColor() const { return m_background; }
  void SetTransparent(bool transparent);
  bool IsTransparent() const override { return m_transparent; }
  void SetAutoSize(bool autoSize);
  void SetAutoSizeFlags(bool width, bool height);
  void SetTruncationMode(int mode);
  int GetTruncationMode() const { return m_mode; }

  // The source's text measured with the drawer's format and font, on the
  // surface, or without one when null.
  Core::C2DSize ComputeTextSize(int widthLimit, IDrawSurface* surface) const;

  // A text drawer catches the mouse at any point it is asked about.
  bool HitTest(const Core::C2DPoint&) const override { return true; }
  // The region is not used: the line is laid out in the whole drawable.
  void Draw(IDrawSurface& surface, const ISimple2DRegion* region) const override;

private:
  // The old area is repainted before the size follows the new text.
  void OnTextChanged();
  void ApplyAutoSize();

  const Core::TIConstValue<const char*>& m_source;
  IFont* m_font;
  CTextFormat m_format{CTextFormat::kSingleLine, 1, 1};
  CColor m_textColor{0, 0, 0};
  CColor m_background{0, 0, 0};
  bool m_transparent = false;
  bool m_autoWidth = true;
  bool m_autoHeight = true;
  int m_mode = TextTruncation::kNone;
  Core::TCommand<CTextDrawer> m_textChanged{this, &CTextDrawer::OnTextChanged};
};

}  // namespace Vexlo::Graphics
