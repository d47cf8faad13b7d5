#pragma once
// The editing model of a single-line text box: UTF-8 text, a caret and a
// selection anchor (byte offsets, always on character boundaries), and the
// edits and moves a person makes with the keyboard and the mouse. Text that
// comes in is checked: invalid UTF-8 is refused whole, line breaks and tabs
// become spaces and other control characters are dropped, so the text
// always stays one valid line.

#include <string>

namespace Vexlo::GUI {

class CLineEditor {
public:
  // Replaces the text; the caret goes to its end with no selection. Invalid
  // UTF-8 is shown with each bad byte as "?" (the text must stay drawable).
  void SetText(const char* text);
  const std::string& GetText() const { return m_text; }

  int GetCaret() const { return m_caret; }
  int GetAnchor() const { return m_anchor; }
  bool HasSelection() const { return m_caret != m_anchor; }
  int GetSelectionStart() const { return m_caret < m_anchor ? m_caret : m_anchor; }
  int GetSelectionEnd() const { return m_caret < m_anchor ? m_anchor : m_caret; }
  std::string GetSelectedText() const;

  // Moves the caret to the character boundary at or before the offset;
  // extending keeps the anchor, so the selection grows or shrinks.
  void SetCaret(int offset, bool extend);
  void SelectAll();
  // Selects the word (a run of letters and digits, or of anything else but
  // spaces) around the offset.
  void SelectWordAt(int offset);
  void MoveLeft(bool extend, bool byWord);
  void MoveRight(bool extend, bool byWord);
  void MoveHome(bool extend) { SetCaret(0, extend); }
  void MoveEnd(bool extend) { SetCaret(static_cast<int>(m_text.size()), extend); }

  // Each answers whether the text changed. Insert replaces the selection;
  // false (and nothing done) for null or invalid UTF-8.
  bool Insert(const char* text);
  bool DeleteBackward();
  bool DeleteForward();
  bool DeleteSelection();

  // Character steps over the text, clamped to its ends.
  int NextBoundary(int offset) const;
  int PreviousBoundary(int offset) const;
  int BoundaryAtOrBefore(int offset) const;

private:
  static bool IsWordByte(unsigned char byte);

  std::string m_text;
  int m_caret = 0;
  int m_anchor = 0;
};

// The text as one line: line breaks and tabs become spaces and other
// control characters are dropped; empty (and false) for invalid UTF-8.
bool MakeSingleLine(const char* text, std::string& line);

}  // namespace Vexlo::GUI
