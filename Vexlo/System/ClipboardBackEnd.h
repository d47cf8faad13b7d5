#pragma once
// The seam between the process-wide clipboard and the system clipboard of
// the windowing layer. The core knows no window system: the GUI installs a
// back end when it opens its display, and the process-wide CClipboard hands
// its content to it, and reads other programs' content through it, whenever
// it says it serves the calling thread. Otherwise the clipboard stays inside
// the process.

#include <memory>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/ConstBuffer.h"
#include "Vexlo/Core/DynamicVector.h"

namespace Vexlo::System {

class IClipboardBackEnd {
 public:
  // Whether calls made on this thread go to the system clipboard now (its
  // connection is open and this is the thread that uses it). Any thread.
  virtual bool IsAvailable() = 0;

  // The calls below are made only while IsAvailable answers true.

  // Takes the system clipboard for this process with nothing on it yet;
  // false when the system refused.
  virtual bool Claim() = 0;
  // Adds the type to what this process serves, or replaces its bytes; the
  // bytes are shared, never changed. False when another program has taken
  // the clipboard since Claim.
  virtual bool Offer(const char* type, std::shared_ptr<const unsigned char[]> bytes, int size) = 0;
  // Whether the system clipboard still holds what this process offered.
  virtual bool IsOwner() = 0;
  // The type names another program offers, in its order; empty when there
  // is no owner or it did not answer in time.
  virtual void GetForeignFormats(Core::TDynamicVector<Core::CCharString>& names) = 0;
  // Another program's bytes for the type, a new buffer owned by the caller;
  // null when it has no such type, answered wrongly or not in time.
  virtual Core::IConstBuffer* GetForeignData(const char* type) = 0;

  // How many times another program took the clipboard; never decreases.
  // Any thread (it looks for a new owner only on the thread it serves).
  virtual int GetForeignChangeCount() = 0;

  virtual ~IClipboardBackEnd() = default;
};

// Installs the back end of the process-wide clipboard (null for none); the
// back end is not owned and must outlive its installation.
void SetClipboardBackEnd(IClipboardBackEnd* backEnd);
IClipboardBackEnd* GetClipboardBackEnd();

}  // namespace Vexlo::System
