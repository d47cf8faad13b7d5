#pragma once
// Cursors: a shared native cursor (an X cursor id) that widgets keep copies
// of. The cursors of the standard kinds come from the X cursor font and
// live as long as the connection, so no share frees them.

#include "Vexlo/Core/EventProvider.h"

namespace Vexlo::GUI {

// Kind numbers shared with the skin language.
enum ECursorKind {
  kCursorNormal = 0,
  kCursorHand = 1,
  kCursorCross = 2,
  kCursorWait = 3,
  kCursorUp = 4,
  kCursorSize = 5,
  kCursorSizeH = 6,
  kCursorSizeV = 7,
  kCursorSizeUpLeft = 8,
  kCursorSizeUpRight = 9,
  kCursorNo = 10,
  kCursorWorking = 11,
  kCursorIBeam = 12,
  kCursorOpenHand = 13,
};

using NativeCursor = unsigned long;

class ICursor {
public:
  virtual NativeCursor GetNativeCursor() const = 0;
  // A new cursor sharing the native cursor, owned by the caller.
  virtual ICursor* Clone() const = 0;
  virtual ~ICursor() = default;
  virtual void SetNativeCursor(NativeCursor cursor) = 0;
};

class CCursor : public ICursor {
public:
  explicit CCursor(NativeCursor cursor);
  ~CCursor() override;
  CCursor(const CCursor&) = delete;
  CCursor& operator=(const CCursor&) = delete;

  NativeCursor GetNativeCursor() const override;
  CCursor* Clone() const override;
  void SetNativeCursor(NativeCursor cursor) override;
  int GetShareCount() const;

  // Null when there is no display.
  static CCursor* CreateStandard(int kind);
  // Cursor files are not supported: null, and the skin keeps its default.
  static CCursor* CreateFromFile(const char* path);

private:
  struct CRecord {
    bool release;
    Core::CEventProvider countChanged;
    NativeCursor cursor;
    int count;
  };
  explicit CCursor(CRecord* record) : m_record(record) {}
  void Drop();

  CRecord* m_record;
};

}  // namespace Vexlo::GUI
