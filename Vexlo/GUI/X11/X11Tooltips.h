#pragma once
// Tooltip rectangles of views. A rectangle is registered on a view with an
// owner; when the pointer has rested in it for the delay (500 ms), the owner
// is asked for the text at that moment and the text shows in a pop-up of
// ours (an override-redirect window) below the pointer. The pointer leaving
// the rectangle, a press, a key or the pointer leaving the window hides it;
// a new rest shows it again.

#include <cstdint>

#include "Vexlo/Core/CharString.h"
#include "Vexlo/Core/Geometry.h"

namespace Vexlo::GUI {

class CX11View;
class CX11Window;

class IX11TooltipOwner {
public:
  // The text to show at the point (in the view's coordinates), asked when
  // the tip is about to show; false shows nothing.
  virtual bool StringForToolTip(CX11View& view, int64_t tag, const Core::C2DPoint& point, void* userData,
                                Core::CCharString& text) = 0;
  virtual ~IX11TooltipOwner() = default;
};

// The rectangle is in the view's coordinates; answers the tag (never -1),
// -1 for no view. The owner is not owned.
int64_t AddToolTipRect(CX11View* view, const Core::C2DRectangle& rect, IX11TooltipOwner* owner, void* userData);
// Hides the tip when it is this one's.
void RemoveToolTip(CX11View* view, int64_t tag);

// How long the pointer must rest, in milliseconds; tests shorten it.
void SetToolTipDelayMs(int delayMs);
int GetToolTipDelayMs();

// What shows now: whether a tip shows, its text and its window.
bool IsToolTipShown();
const char* GetShownToolTipText();
CX11Window* GetShownToolTipWindow();
// The number of rectangles registered (on every view).
int CountToolTipRects();

}  // namespace Vexlo::GUI
