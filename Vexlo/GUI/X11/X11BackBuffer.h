#pragma once
// The pixels a top-level composites its view tree into, shared with the X
// server through MIT-SHM when the server offers it (a plain XImage
// otherwise), and drawn with cairo in place: the layout of a 24-bit
// TrueColor visual at 32 bits per pixel is cairo's RGB24.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "Vexlo/Core/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Vexlo::GUI {

class CX11BackBuffer {
public:
  CX11BackBuffer() = default;
  ~CX11BackBuffer();
  CX11BackBuffer(const CX11BackBuffer&) = delete;
  CX11BackBuffer& operator=(const CX11BackBuffer&) = delete;

  // Makes the buffer that size (keeping it when it already is); false when
  // no buffer can be made (no display, a visual we cannot draw for).
  bool Resize(const Core::C2DSize& size);
  Core::C2DSize GetSize() const { return m_size; }
  // A cairo surface over the pixels, owned by the buffer; null without one.
  cairo_surface_t* GetSurface() const { return m_surface; }
  // Copies that rectangle of the buffer to the same place of the window.
  void Put(Window window, GC gc, const Core::C2DRectangle& rectangle);
  bool UsesShm() const { return m_shm != nullptr; }

  // A shared image and the record of its segment. Xlib keeps a pointer to
  // the record inside the image and reads it on every put, so the two live
  // and move together, from buffer to spare and back.
  struct CShmImage {
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
  };

private:
  void Free();

  Core::C2DSize m_size;
  XImage* m_image = nullptr;
  // Set when m_image is shared; owns it then.
  CShmImage* m_shm = nullptr;
  cairo_surface_t* m_surface = nullptr;
};

}  // namespace Vexlo::GUI
