/*
 * Builds a resizable frame from nine images and presents it as a single graphic. Layout turns the
 * box size and the image sizes into a position and a size for each part, and it has to run again
 * whenever either changes. Draw and HitTest then use the stored positions to move between box and
 * part coordinates. The fill mode affects only how the edges and the centre cover their areas, not
 * where they lie.
 */
#include "Vexlo/DataModel/GUIWidgets/ImageGroupBox.h"

#include <algorithm>

#include "Vexlo/Graphics/DrawSurface.h"
#include "Vexlo/Graphics/Region.h"

namespace Vexlo::DataModel::GUIWidgets {

namespace {

// Row by row, so an index is 3 * row + column. IsTransparent calculates with this, and callers of
// SetPartImage pass the same numbers.
enum EPart { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight };
// The corners are left out because they keep the size of their images and have nothing to fill.
constexpr int kFillParts[] = {kTop, kLeft, kCentre, kRight, kBottom};

}  // namespace

// SetFillMode returns early for the mode already stored, so the initial mode has to be handed to
// the parts here.
CImageGroupBoxGraphics::CImageGroupBoxGraphics() {
  for (int part : kFillParts) m_parts[part].SetDrawMode(m_fillMode);
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DSize& size) {
  // Must come first, since Layout reads the new size through GetSize.
  C2DGraphicsBase::SetSize(size);
  Layout();
}

// With a box 100 wide and corners 10 wide, the top edge starts at 10 and is 80 wide. If the left
// and right edges are 6 wide, the centre starts at 6 and is 88 wide. A part without an image
// counts as size 0, so its neighbours take up the room.
void CImageGroupBoxGraphics::Layout() {
  const int W = GetSize().width, H = GetSize().height;
  Core::C2DSize s[kPartCount];
  for (int i = 0; i < kPartCount; ++i) {
    s[i] = m_parts[i].GetImageSize();
    m_parts[i].SetSize(s[i]);
  }
  m_positions[kTopLeft] = Core::C2DPoint(0, 0);
  m_positions[kTop] = Core::C2DPoint(s[kTopLeft].width, 0);
  m_positions[kTopRight] = Core::C2DPoint(W - s[kTopRight].width, 0);
  m_positions[kLeft] = Core::C2DPoint(0, s[kTopLeft].height);
  m_positions[kCentre] = Core::C2DPoint(s[kLeft].width, s[kTop].height);
  m_positions[kRight] = Core::C2DPoint(W - s[kRight].width, s[kTopRight].height);
  m_positions[kBottomLeft] = Core::C2DPoint(0, H - s[kBottomLeft].height);
  m_positions[kBottom] = Core::C2DPoint(s[kBottomLeft].width, H - s[kBottom].height);
  m_positions[kBottomRight] = Core::C2DPoint(W - s[kBottomRight].width, H - s[kBottomRight].height);
  for (int i = 0; i < kPartCount; ++i) m_sizes[i] = s[i];
  // The centre takes its size from the edges' thickness, not the corners.
  m_sizes[kTop].width = std::max(0, W - s[kTopLeft].width - s[kTopRight].width);
  // A box smaller than its corners would give a negative length: height 15 with two corners of 10
  // leaves -5, held at 0, and Draw then skips the edge.
  m_sizes[kLeft].height = std::max(0, H - s[kTopLeft].height - s[kBottomLeft].height);
  m_sizes[kCentre] = Core::C2DSize(std::max(0, W - s[kLeft].width - s[kRight].width),
                                   std::max(0, H - s[kTop].height - s[kBottom].height));
  m_sizes[kRight].height = std::max(0, H - s[kTopRight].height - s[kBottomRight].height);
  m_sizes[kBottom].width = std::max(0, W - s[kBottomLeft].width - s[kBottomRight].width);
  for (int i = 0; i < kPartCount; ++i) m_parts[i].SetSize(m_sizes[i]);
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const {
  const Core::C2DRectangle update = Graphics::GetRepaintArea(region, GetSize());
  for (int i = 0; i < kPartCount; ++i) {
    const Core::C2DRectangle part(m_positions[i], m_sizes[i]);
    // What has to be repainted of this part, still in box coordinates. Parts are drawn in index
    // order, so a later one covers an earlier one where they overlap.
    Core::C2DRectangle area = update.GetIntersection(part);
    if (area.size.width <= 0 || area.size.height <= 0)
      continue;
    // The part expects its region relative to its own corner. For a part at (90, 0), an area
    // starting at (92, 3) becomes one starting at (2, 3).
    area.Offset(Core::C2DPoint(-m_positions[i].x, -m_positions[i].y));
    const Graphics::CSimple2DRegion partRegion(area);
    surface.Translate(Core::C2DVector(m_positions[i].x, m_positions[i].y));
    m_parts[i].Draw(surface, &partRegion);
    // Undoes the shift, because the next part's position is again relative to the box.
    surface.Translate(Core::C2DVector(-m_positions[i].x, -m_positions[i].y));
  }
}

// The box is hit where at least one part reports a hit for the point in its own coordinates.
bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point) const {
  for (int i = 0; i < kPartCount; ++i)
    if (m_parts[i].HitTest(Core::C2DPoint(point.x - m_positions[i].x, point.y - m_positions[i].y)))
      return true;
  return false;
}

// Judged by the image and not by the laid-out size, which may be 0 for a part that has an image.
bool CImageGroupBoxGraphics::IsEmptyPart(int index) const {
  const Core::C2DSize size = m_parts[index].GetImageSize();
  return size.width == 0 || size.height == 0;
}

// A part without an image leaves a hole unless the centre alone fills the
// box, or whole rows and columns of the grid are missing.
bool CImageGroupBoxGraphics::IsTransparent() const {
  int empty = 0;
  for (int i = 0; i < kPartCount; ++i) {
    if (IsEmptyPart(i))
      ++empty;
    else if (m_parts[i].IsTransparent())
      return true;
  }
  if (empty == kPartCount)
    return true;
  // Without edge images the centre starts at (0, 0) and spans the whole box, so an opaque centre
  // leaves nothing uncovered.
  if (empty == kPartCount - 1 && !IsEmptyPart(kCentre))
    return false;
  for (int line = 0; line < 3; ++line) {
    const bool row = IsEmptyPart(3 * line);
    const bool column = IsEmptyPart(line);
    for (int k = 1; k < 3; ++k)
      if (IsEmptyPart(3 * line + k) != row || IsEmptyPart(line + 3 * k) != column)
        return true;
  }
  return false;
}

void CImageGroupBoxGraphics::SetPartImage(int index, const Graphics::ISharedImage& image,
                                          const Graphics::ISharedBitmap* mask) {
  if (index < 0 || index >= kPartCount)
    return;
  m_parts[index].SetImage(image, mask);
  // The size of one image can move and resize its neighbours, so all parts are laid out and
  // repainted, not just this one.
  Layout();
  InvalidateAll();
}

void CImageGroupBoxGraphics::SetPartAlphaImage(int index, const Graphics::ISharedImage& image,
                                               const Graphics::ISharedBitmap* mask, int opacity) {
  if (index < 0 || index >= kPartCount)
    return;
  m_parts[index].SetAlphaImage(image, mask, opacity);
  Layout();
  InvalidateAll();
}

void CImageGroupBoxGraphics::SetFillMode(int mode) {
  if (mode == m_fillMode)
    return;
  m_fillMode = mode;
  for (int part : kFillParts) m_parts[part].SetDrawMode(mode);
  // Positions and sizes do not depend on the mode, so a repaint is enough without Layout.
  InvalidateAll();
}

CGUIImageGroupBox::CGUIImageGroupBox() {
  ConnectGraphics();
  // Clicks go to what the box holds, or through it.
  SetMouseInputEnabled(false);
}

CGUIImageGroupBox::~CGUIImageGroupBox() { DisconnectGraphics(); }

}  // namespace Vexlo::DataModel::GUIWidgets
