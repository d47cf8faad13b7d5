/*
 * Edits one line of UTF-8 text with a caret and an anchor, both byte offsets, the selection being
 * the span between them. Text enters through SetText or Insert, which use MakeSingleLine to turn
 * breaks and tabs into spaces. Caret moves pass through SetCaret, which snaps to the start of a
 * character, and the delete methods stretch the selection over one character and then erase it.
 */
#include "Vexlo/GUI/LineEditor.h"

#include <algorithm>

#include "Vexlo/Graphics/Utf8.h"

namespace Vexlo::GUI {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: in the pair C3 A9 the second byte masks to 80.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

// Returns false, with line left empty, for null or invalid UTF-8. Other control characters are
// dropped, so a true result can still come with an empty line.
bool MakeSingleLine(const char* text, std::string& line) {
  line.clear();
  if (text == nullptr || !Graphics::IsValidUtf8(text))
    return false;
  for (const char* p = text; *p != '\0'; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '\n' || byte == '\r' || byte == '\t') {
      // A pasted "a\r\nb" becomes "a b", not "a  b".
      if (byte == '\n' && p != text && p[-1] == '\r')
        continue;
      line.push_back(' ');
    } else if (byte >= 0x20 && byte != 0x7F) {
      line.push_back(*p);
    }
  }
  return true;
}

// text must not point into m_text, which is cleared before it is read.
void CLineEditor::SetText(const char* text) {
  m_text.clear();
  if (text != nullptr) {
    if (!MakeSingleLine(text, m_text)) {
      // Shown, not refused: the value is the owner's; only what cairo cannot
      // draw is replaced.
      for (const char* p = text; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        // Works byte by byte, so a character of two bytes shows as two question marks.
        m_text.push_back(byte < 0x80 && byte >= 0x20 && byte != 0x7F ? *p : '?');
      }
    }
  }
  m_caret = m_anchor = static_cast<int>(m_text.size());
}

std::string CLineEditor::GetSelectedText() const {
  return m_text.substr(static_cast<size_t>(GetSelectionStart()),
                       static_cast<size_t>(GetSelectionEnd() - GetSelectionStart()));
}

int CLineEditor::BoundaryAtOrBefore(int offset) const {
  const int size = static_cast<int>(m_text.size());
  offset = std::clamp(offset, 0, size);
  // The end of the text counts as a boundary and is not read. With a two-byte character at offsets
  // 1 and 2, offset 2 goes back to 1.
  while (offset > 0 && offset < size && IsContinuation(static_cast<unsigned char>(m_text[offset])))
    --offset;
  return offset;
}

int CLineEditor::NextBoundary(int offset) const {
  const int size = static_cast<int>(m_text.size());
  if (offset >= size)
    return size;
  ++offset;
  while (offset < size && IsContinuation(static_cast<unsigned char>(m_text[offset])))
    ++offset;
  return offset;
}

int CLineEditor::PreviousBoundary(int offset) const {
  if (offset <= 0)
    return 0;
  // One byte back may land inside a character, so the result is snapped to its start.
  return BoundaryAtOrBefore(offset - 1);
}

void CLineEditor::SetCaret(int offset, bool extend) {
  m_caret = BoundaryAtOrBefore(offset);
  if (!extend)
    m_anchor = m_caret;
}

void CLineEditor::SelectAll() {
  m_anchor = 0;
  m_caret = static_cast<int>(m_text.size());
}

bool CLineEditor::IsWordByte(unsigned char byte) {
  // Bytes of characters beyond ASCII count as letters.
  return byte >= 0x80 || (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
         (byte >= 'A' && byte <= 'Z') || byte == '_';
}

void CLineEditor::SelectWordAt(int offset) {
  const int size = static_cast<int>(m_text.size());
  if (size == 0)
    return;
  // An offset at or past the end picks the last character, so the run at the end gets selected.
  offset = BoundaryAtOrBefore(std::min(offset, size - 1));
  const auto at = static_cast<unsigned char>(m_text[static_cast<size_t>(offset)]);
  const bool word = IsWordByte(at);
  const bool space = at == ' ';
  // Three kinds of run exist: spaces, word bytes and everything else. In "ab, cd" offset 2 selects
  // just the comma.
  auto same = [&](int i) {
    const auto byte = static_cast<unsigned char>(m_text[static_cast<size_t>(i)]);
    return space ? byte == ' ' : word ? IsWordByte(byte) : (!IsWordByte(byte) && byte != ' ');
  };
  int start = offset, end = offset;
  while (start > 0 && same(start - 1))
    --start;
  while (end < size && same(end))
    ++end;
  m_anchor = BoundaryAtOrBefore(start);
  m_caret = end;
}

void CLineEditor::MoveLeft(bool extend, bool byWord) {
  // A plain move collapses the selection to its left edge without going further; a move by word
  // starts from the caret instead.
  if (HasSelection() && !extend && !byWord) {
    SetCaret(GetSelectionStart(), false);
    return;
  }
  int offset = PreviousBoundary(m_caret);
  if (byWord) {
    offset = m_caret;
    // Skips what lies before the caret up to a word, then the word: in "ab, cd" offset 4 goes to 2
    // and on to 0.
    while (offset > 0 && !IsWordByte(static_cast<unsigned char>(m_text[static_cast<size_t>(offset - 1)])))
      --offset;
    while (offset > 0 && IsWordByte(static_cast<unsigned char>(m_text[static_cast<size_t>(offset - 1)])))
      --offset;
  }
  SetCaret(offset, extend);
}

void CLineEditor::MoveRight(bool extend, bool byWord) {
  if (HasSelection() && !extend && !byWord) {
    SetCaret(GetSelectionEnd(), false);
    return;
  }
  int offset = NextBoundary(m_caret);
  if (byWord) {
    const int size = static_cast<int>(m_text.size());
    offset = m_caret;
    // Stops at the end of a word, not at the start of the next: in "ab, cd" the caret goes from 0
    // to 2, then to 6.
    while (offset < size && !IsWordByte(static_cast<unsigned char>(m_text[static_cast<size_t>(offset)])))
      ++offset;
    while (offset < size && IsWordByte(static_cast<unsigned char>(m_text[static_cast<size_t>(offset)])))
      ++offset;
  }
  SetCaret(offset, extend);
}

bool CLineEditor::DeleteSelection() {
  if (!HasSelection())
    return false;
  const int start = GetSelectionStart();
  m_text.erase(static_cast<size_t>(start), static_cast<size_t>(GetSelectionEnd() - start));
  m_caret = m_anchor = start;
  return true;
}

// The text is checked before the selection is touched, so refused input changes nothing. Input
// that comes out empty still deletes the selection; the result tells whether the text changed.
bool CLineEditor::Insert(const char* text) {
  std::string line;
  if (!MakeSingleLine(text, line))
    return false;
  const bool deleted = DeleteSelection();
  if (line.empty())
    return deleted;
  m_text.insert(static_cast<size_t>(m_caret), line);
  m_caret += static_cast<int>(line.size());
  m_anchor = m_caret;
  return true;
}

bool CLineEditor::DeleteBackward() {
  if (DeleteSelection())
    return true;
  if (m_caret == 0)
    return false;
  // Selects the character before the caret, with all its bytes, and lets DeleteSelection erase it
  // and set the caret.
  m_anchor = PreviousBoundary(m_caret);
  return DeleteSelection();
}

bool CLineEditor::DeleteForward() {
  if (DeleteSelection())
    return true;
  if (m_caret >= static_cast<int>(m_text.size()))
    return false;
  // The anchor goes past the next character, so the caret is the start of the selection and stays
  // in place.
  m_anchor = NextBoundary(m_caret);
  return DeleteSelection();
}

}  // namespace Vexlo::GUI
