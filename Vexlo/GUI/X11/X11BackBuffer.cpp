/*
 * Keeps the pixel memory a window is drawn from, as a shared memory segment where possible and as
 * a heap image otherwise. Resize picks the source in order: the present image, the process-wide
 * spare, a new segment, then plain memory, and lays a cairo surface over the result. Put flushes
 * that surface and sends a clipped rectangle to the window. Free moves a shared image into the
 * spare slot while the display is open, so ownership passes between buffer and slot.
 */
#include "Vexlo/GUI/X11/X11BackBuffer.h"

#include <X11/Xutil.h>
#include <cairo.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

#include "Vexlo/GUI/X11/X11Display.h"

namespace Vexlo::GUI {

namespace {

// Depth 24 alone is not enough: a visual with red and blue swapped has it too, and cairo's pixels
// would show with those colours exchanged.
bool IsDrawableVisual(const CX11Display& x) {
  const Visual* visual = x.GetVisual();
  return visual != nullptr && x.GetDepth() == 24 && visual->red_mask == 0xff0000 &&
         visual->green_mask == 0x00ff00 && visual->blue_mask == 0x0000ff;
}

// One shared buffer is kept back when a top-level lets its buffer go, for
// the next one of that size: pop-up menus come and go at one size, and a
// new segment costs more to make, attach and fault in than drawing a menu.
struct CSpareBuffer {
  CX11BackBuffer::CShmImage* shm = nullptr;
  Core::C2DSize size;
  int generation = 0;
};

// Never destroyed, so a buffer freed during static destruction still finds it.
CSpareBuffer& Spare() {
  static auto* spare = new CSpareBuffer();
  return *spare;
}

// The image goes first, the record of its segment with it.
void ReleaseShmImage(CX11BackBuffer::CShmImage* shm, bool detach) {
  if (detach)
    if (Display* display = CX11Display::Get().GetDisplay())
      XShmDetach(display, &shm->segment);
  shmdt(shm->segment.shmaddr);
  // XDestroyImage frees an image's data, and these pixels came from shmat, not the heap.
  shm->image->data = nullptr;
  XDestroyImage(shm->image);
  delete shm;
}

// A spare made on an earlier connection is not known to this one's server.
void DropSpare() {
  CSpareBuffer& spare = Spare();
  if (spare.shm == nullptr)
    return;
  CX11Display& x = CX11Display::Get();
  ReleaseShmImage(spare.shm, x.IsOpen() && spare.generation == x.GetConnectionGeneration());
  spare = CSpareBuffer();
}

// A new image in a new segment of that size, attached on the server; null
// when the server or the system refuses one.
CX11BackBuffer::CShmImage* CreateShmImage(CX11Display& x, unsigned width, unsigned height) {
  Display* display = x.GetDisplay();
  auto* shm = new CX11BackBuffer::CShmImage();
  // Created without data because the segment's size depends on the line length Xlib picks: 400
  // bytes per line at height 50 need 20000 bytes.
  shm->image = XShmCreateImage(display, x.GetVisual(), 24, ZPixmap, nullptr, &shm->segment, width, height);
  if (shm->image == nullptr) {
    delete shm;
    return nullptr;
  }
  shm->segment.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(shm->image->bytes_per_line) * height, IPC_CREAT | 0600);
  // A failed shmget yields the same -1 address as a failed shmat, so one test covers both.
  void* address = shm->segment.shmid >= 0 ? shmat(shm->segment.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  bool attached = false;
  if (address != reinterpret_cast<void*>(-1)) {
    shm->segment.shmaddr = shm->image->data = static_cast<char*>(address);
    shm->segment.readOnly = False;
    // A refused attach arrives as an X error rather than a return value, so the trap's result
    // decides.
    x.BeginErrorTrap();
    XShmAttach(display, &shm->segment);
    attached = x.EndErrorTrap() == 0;
  }
  // This has to follow the attach, since the server finds the segment by its id. It runs after a
  // failure too, or the segment would outlive the process.
  if (shm->segment.shmid >= 0)
    shmctl(shm->segment.shmid, IPC_RMID, nullptr);  // freed once both sides detach
  if (attached)
    return shm;
  if (address != reinterpret_cast<void*>(-1))
    shmdt(address);
  shm->image->data = nullptr;
  XDestroyImage(shm->image);
  delete shm;
  return nullptr;
}

}  // namespace

CX11BackBuffer::~CX11BackBuffer() { Free(); }

void CX11BackBuffer::Free() {
  if (m_surface != nullptr)
    cairo_surface_destroy(m_surface);
  m_surface = nullptr;
  CX11Display& x = CX11Display::Get();
  if (m_shm != nullptr) {
    if (x.IsOpen()) {
      // The slot holds one image, so the earlier spare is released before its pointer is
      // overwritten.
      DropSpare();
      CSpareBuffer& spare = Spare();
      spare.shm = m_shm;
      spare.size = m_size;
      spare.generation = x.GetConnectionGeneration();
    } else {
      ReleaseShmImage(m_shm, false);
    }
  } else if (m_image != nullptr) {
    // Frees the calloc'd pixels along with the image.
    XDestroyImage(m_image);
  }
  m_image = nullptr;
  m_shm = nullptr;
  m_size = Core::C2DSize();
}

bool CX11BackBuffer::Resize(const Core::C2DSize& size) {
  if (m_image != nullptr && !size.IsDifferentFrom(m_size))
    return true;
  // Runs before the checks below, so a failed Resize leaves an empty buffer of size zero.
  Free();
  CX11Display& x = CX11Display::Get();
  Display* display = x.GetDisplay();
  if (display == nullptr || size.width <= 0 || size.height <= 0)
    return false;
  if (!IsDrawableVisual(x)) {
    static bool told = false;
    if (!told)
      X11Log("the X visual is not 24-bit TrueColor; nothing is drawn");
    told = true;
    return false;
  }
  const auto width = static_cast<unsigned>(size.width);
  const auto height = static_cast<unsigned>(size.height);
  CSpareBuffer& spare = Spare();
  if (spare.shm != nullptr && spare.generation != x.GetConnectionGeneration())
    DropSpare();
  if (spare.shm != nullptr && !size.IsDifferentFrom(spare.size)) {
    // A reused spare still holds its old drawing, whereas new memory starts zeroed.
    m_shm = spare.shm;
    spare = CSpareBuffer();
  }
  if (m_shm == nullptr && x.HasShm())
    m_shm = CreateShmImage(x, width, height);
  if (m_shm != nullptr)
    m_image = m_shm->image;
  if (m_image == nullptr) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, size.width);
    char* pixels = static_cast<char*>(std::calloc(static_cast<size_t>(stride) * height, 1));
    m_image = XCreateImage(display, x.GetVisual(), 24, ZPixmap, 0, pixels, width, height, 32, stride);
    // On failure XCreateImage has not taken the pixels, so they are freed here.
    if (m_image == nullptr) {
      std::free(pixels);
      return false;
    }
  }
  // The surface borrows the image's memory, which is why Free destroys it first.
  m_surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_image->data),
                                                  CAIRO_FORMAT_RGB24, size.width, size.height,
                                                  m_image->bytes_per_line);
  m_size = size;
  return true;
}

void CX11BackBuffer::Put(Window window, GC gc, const Core::C2DRectangle& r) {
  Display* display = CX11Display::Get().GetDisplay();
  if (display == nullptr || m_image == nullptr || window == 0)
    return;
  // In a 100x100 buffer, a 50x20 rectangle at (-10, 0) becomes 40x20 at (0, 0).
  const Core::C2DRectangle clipped = r.GetIntersection(Core::C2DRectangle(Core::C2DPoint(), m_size));
  if (clipped.size.width <= 0 || clipped.size.height <= 0)
    return;
  cairo_surface_flush(m_surface);
  const auto w = static_cast<unsigned>(clipped.size.width);
  const auto h = static_cast<unsigned>(clipped.size.height);
  if (m_shm)
    XShmPutImage(display, window, gc, m_image, clipped.origin.x, clipped.origin.y, clipped.origin.x,
                 clipped.origin.y, w, h, False);
  else
    XPutImage(display, window, gc, m_image, clipped.origin.x, clipped.origin.y, clipped.origin.x,
              clipped.origin.y, w, h);
}

}  // namespace Vexlo::GUI
