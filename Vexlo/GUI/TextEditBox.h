#pragma once
// Single-line text boxes bound to a text value of the data model. X11 has
// no text field of its own: the box draws and edits its line itself (caret,
// selection, horizontal scrolling, text from the input method), and
// Control-X, -C, -V and -A cut, copy, paste and select all through the
// system clipboard, since hosts give a plug-in window no Edit menu.
//
// An edit is one gesture of the value: it begins (BeginCapture) at the
// first change and ends (EndCapture) when the box loses the focus, on
// Return or Tab, or when the box goes. With change on type every change is
// written at once; without it the value receives the text only at the end
// of an edit that changed something.

#include <string>

#include "Vexlo/Core/Command.h"
#include "Vexlo/Core/EventProvider.h"
#include "Vexlo/Core/Holder.h"
#include "Vexlo/DataModel/CaptureText.h"
#include "Vexlo/DataModel/CaptureValue.h"
#include "Vexlo/GUI/LineEditor.h"
#include "Vexlo/GUI/Widget.h"
#include "Vexlo/Graphics/Color.h"
#include "Vexlo/Graphics/IFont.h"

namespace Vexlo::GUI::Widgets {

class CTextEditBoxBase : public CWidget, private CMouseTarget, private CKeyboardTarget {
public:
  // The value is not owned and must outlive the box.
  explicit CTextEditBoxBase(DataModel::TICaptureValue<const char*>& value);
  ~CTextEditBoxBase() override;

  bool CreateNative(IWidget& parent) override;
  void RequestRedraw() override;
  IMouseTarget& GetMouseTarget() override { return *this; }
  IKeyboardTarget& GetKeyboardTarget() override { return *this; }
  void Draw(const CX11NativeEvent& message) override;
  void HandleNativeEvent(const CX11NativeEvent& message) override;
  void OnNativeDestroyed(const INativeEvent& event) override;

  void SelectAll();
  void SetBordered(bool bordered);
  bool IsBordered() const { return m_bordered; }
  void SetChangeOnType(bool changeOnType) { m_changeOnType = changeOnType; }
  bool IsChangeOnType() const { return m_changeOnType; }
  void SetTextColor(const Graphics::CColor& color);
  void SetBackgroundColor(const Graphics::CColor& color);
  // Kept for skins; the box draws no separate editing background.
  void SetEditBackgroundColor(const Graphics::CColor& color);
  Graphics::CColor GetTextColor() const { return m_textColor; }
  Graphics::CColor GetBackgroundColor() const { return m_backgroundColor; }
  Graphics::CColor GetEditBackgroundColor() const { return m_editBackgroundColor; }
  // A copy is kept; null goes back to the system font.
  void SetFont(const Graphics::IFont* font);
  DataModel::TICaptureValue<const char*>& GetTextValue() { return *m_value; }
  // Notified when Return is released in the box.
  Core::IEventProvider& GetReturnEvent() { return m_returnEvent; }
  // Notified when Escape is pressed in the box, before the key goes on to
  // the window (which may close on it).
  Core::IEventProvider& GetEscapeEvent() { return m_escapeEvent; }
  // Ends an edit without writing what was typed; the box shows the value's
  // text again.
  void DiscardEdit();

  // What the field shows and edits, for the owner and the tests.
  const CLineEditor& GetEditor() const { return m_editor; }
  bool IsEditing() const { return m_editing; }
  // The byte offset of the first character shown (the horizontal scroll).
  int GetFirstVisible() const { return m_firstVisible; }

  // The clipboard edits, as the keys run them; each answers whether it did
  // something. A paste of invalid UTF-8 is refused.
  bool Cut();
  bool Copy();
  bool Paste();

private:
  void OnValueChanged() { RequestRedraw(); }
  // Copies the value into the field when they differ.
  void SyncFromValue();
  void OnTextEdited();
  void EndEditing();
  bool HandleKeyDown(const CX11InputEvent& input);
  // Keeps the caret inside the visible width, and the text's end at the
  // right edge when the text got shorter.
  void ScrollToCaret();
  int OffsetAtX(int x);
  int TextAreaWidth() const;
  Graphics::NativeFont AcquireFont() const;

  void OnLeftButtonDown(const IMouseEvent& event) override;
  void OnMouseDrag(const IMouseEvent& event) override;
  void OnLeftButtonUp(const IMouseEvent& event) override;
  void OnLeftDoubleClick(const IMouseEvent& event) override;
  bool AcceptsKey(const IKeyEvent&) override { return false; }
  void OnFocusGained(const IEvent& event) override;
  void OnFocusLost(const IEvent& event) override;

  DataModel::TICaptureValue<const char*>* m_value;
  Core::TCommand<CTextEditBoxBase> m_valueListener{this, &CTextEditBoxBase::OnValueChanged};
  bool m_updating = false;
  bool m_changeOnType = true;
  Core::CEventProvider m_returnEvent;
  Core::CEventProvider m_escapeEvent;
  Graphics::CColor m_textColor;
  Graphics::CColor m_backgroundColor;
  Graphics::CColor m_editBackgroundColor;
  Graphics::IFont* m_font = nullptr;
  bool m_bordered = true;
  bool m_modified = false;

  CLineEditor m_editor;
  bool m_editing = false;
  bool m_dragging = false;
  bool m_returnHeld = false;
  int m_firstVisible = 0;
};

// A box over a text of its own, empty to begin with.
class CTextEditBox : public Core::THolder<DataModel::CCaptureText>, public CTextEditBoxBase {
public:
  CTextEditBox();
  ~CTextEditBox() override;
  DataModel::CCaptureText& GetText() { return GetHeld(); }
};

}  // namespace Vexlo::GUI::Widgets
