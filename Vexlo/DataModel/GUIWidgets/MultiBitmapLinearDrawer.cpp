/*
 * Cuts a linear track into four pieces along its length and draws each from one of two image
 * catalogs. GetPieces holds the whole geometry: Draw and HitTest ask it for the current fill
 * position, and GetFillChangeArea asks it for two positions and compares the results, so painting,
 * hit testing and partial repaints agree on where the pieces lie. CatalogOf applies the reversal
 * afterwards. The setters go through Store; the pieces are computed anew on each call and not
 * cached.
 */
#include "Vexlo/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "Vexlo/Graphics/ImageDrawers.h"
#include "Vexlo/Graphics/ImageGraphics.h"

namespace Vexlo::DataModel::GUIWidgets {

template <class T>
void CMultiBitmapLinearDrawer::Store(T& field, T value) {
  // An equal value returns before InvalidateAll, so setting the same position again costs no
  // repaint.
  if (field == value)
    return;
  field = value;
  InvalidateAll();
}

void CMultiBitmapLinearDrawer::SetFillPosition(float position) { Store(m_fillPosition, position); }
void CMultiBitmapLinearDrawer::SetStateIndex(int index) { Store(m_stateIndex, index); }
void CMultiBitmapLinearDrawer::SetReversedFill(bool reversed) { Store(m_reversedFill, reversed); }
void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal) { Store(m_horizontal, horizontal); }
void CMultiBitmapLinearDrawer::SetMarginBefore(int margin) { Store(m_marginBefore, margin); }
void CMultiBitmapLinearDrawer::SetMarginAfter(int margin) { Store(m_marginAfter, margin); }

// The pieces run in the order of growing coordinates, so in a vertical track the margin after
// comes first. Width 100 with margins of 10 at position 0.5 gives length 80 and filled 40: the
// pieces cover x 0-10, 10-50, 50-90 and 90-100. Margins that exceed the drawable make length
// negative.
void CMultiBitmapLinearDrawer::GetPieces(CPiece (&pieces)[kPieceCount], float position) const {
  const Core::C2DSize size = GetSize();
  const float p = position;
  const int before = m_marginBefore;
  const int after = m_marginAfter;
  const int length = (m_horizontal ? size.width : size.height) - before - after;
  // Single precision, as the viewer's position is.
  const int filled = static_cast<int>(static_cast<float>(length) * p + 0.5f);
  // The margins compare exactly while filled is rounded. With length 80, position 0.001 fills no
  // pixel but already selects the start margin; 0.999 fills all 80 while the end margin still
  // waits for 1.
  const bool startSelected = p != 0.0f;
  const bool endSelected = p == 1.0f;
  if (m_horizontal) {
    const int h = size.height;
    // A selected image wider than the drawable lines up with its right end.
    const int shift = m_selected.GetImageSize(m_stateIndex).width - size.width;
    pieces[0] = {Core::C2DRectangle(0, 0, before, h), Core::C2DPoint(0, 0), startSelected};
    pieces[1] = {Core::C2DRectangle(before, 0, filled, h), Core::C2DPoint(before + shift, 0), true};
    pieces[2] = {Core::C2DRectangle(before + filled, 0, length - filled, h), Core::C2DPoint(before + filled, 0),
                 false};
    pieces[3] = {Core::C2DRectangle(size.width - after, 0, after, h), Core::C2DPoint(size.width - after, 0),
                 endSelected};
  } else {
    const int w = size.width;
    // Height 100 with margins of 10 at position 0.25 fills 20 pixels: the unfilled piece covers y
    // 10-70 and the filled one y 70-90.
    pieces[0] = {Core::C2DRectangle(0, 0, w, after), Core::C2DPoint(0, 0), endSelected};
    pieces[1] = {Core::C2DRectangle(0, after, w, length - filled), Core::C2DPoint(0, after), false};
    pieces[2] = {Core::C2DRectangle(0, after + length - filled, w, filled),
                 Core::C2DPoint(0, after + length - filled), true};
    pieces[3] = {Core::C2DRectangle(0, size.height - before, w, before), Core::C2DPoint(0, size.height - before),
                 startSelected};
  }
}

const Graphics::CDynamicImageCatalog& CMultiBitmapLinearDrawer::CatalogOf(const CPiece& piece) const {
  // With the reversal on, the filled part takes the track image and the rest the selected one.
  return piece.selected != m_reversedFill ? m_selected : m_track;
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const {
  CPiece pieces[kPieceCount];
  GetPieces(pieces, m_fillPosition);
  for (const CPiece& piece : pieces) {
    // Empty pieces are normal: the filled one at position 0, the unfilled one at 1, and a margin
    // of 0.
    if (piece.destination.size.width <= 0 || piece.destination.size.height <= 0)
      continue;
    const Core::C2DRectangle source(piece.source, piece.destination.size);
    CatalogOf(piece).DrawImage(m_stateIndex, surface, source, piece.destination.origin);
  }
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point) const {
  CPiece pieces[kPieceCount];
  GetPieces(pieces, m_fillPosition);
  for (const CPiece& piece : pieces) {
    if (!piece.destination.Contains(point))
      continue;
    // The image lies where it is drawn from: its origin is the piece's
    // origin less the piece's place in the image.
    Core::C2DPoint origin = piece.destination.origin;
    // A piece drawn at x 10 from image x 30 gives the origin -20, which is where the image's left
    // edge would lie.
    origin.Offset(Core::C2DPoint(-piece.source.x, -piece.source.y));
    return CatalogOf(piece).HitTest(m_stateIndex, point, origin, Graphics::kImageHitThreshold);
  }
  return false;
}

Core::C2DRectangle CMultiBitmapLinearDrawer::GetFillChangeArea(float from, float to) const {
  CPiece before[kPieceCount];
  CPiece after[kPieceCount];
  GetPieces(before, from);
  GetPieces(after, to);
  // Along the track: the first and the one-past-last changed coordinate.
  int first = INT32_MAX;
  int last = INT32_MIN;
  const auto add = [&](const Core::C2DRectangle& r) {
    const int start = m_horizontal ? r.origin.x : r.origin.y;
    const int length = m_horizontal ? r.size.width : r.size.height;
    if (length <= 0)
      return;
    first = std::min(first, start);
    last = std::max(last, start + length);
  };
  for (int i = 0; i < kPieceCount; ++i) {
    const CPiece& a = before[i];
    const CPiece& b = after[i];
    // Only the margins can differ here, as the two middle pieces have fixed flags. The reversal
    // can be ignored because it swaps both layouts alike.
    if (a.selected != b.selected) {
      add(a.destination);
      add(b.destination);
      continue;
    }
    // The same image on both sides: only the span one covers and the
    // other does not changes.
    const int aStart = m_horizontal ? a.destination.origin.x : a.destination.origin.y;
    const int bStart = m_horizontal ? b.destination.origin.x : b.destination.origin.y;
    // A negative size counts as empty, so that an end does not fall before its start.
    const int aEnd = aStart + std::max(0, m_horizontal ? a.destination.size.width : a.destination.size.height);
    const int bEnd = bStart + std::max(0, m_horizontal ? b.destination.size.width : b.destination.size.height);
    // Only the strip between the old and the new edge counts, because a piece's source moves along
    // with its destination and the shared pixels stay the same. The breadth of 1 has no effect:
    // add reads only the extent along the track.
    if (aStart != bStart) {
      add(m_horizontal ? Core::C2DRectangle(std::min(aStart, bStart), 0, std::abs(aStart - bStart), 1)
                       : Core::C2DRectangle(0, std::min(aStart, bStart), 1, std::abs(aStart - bStart)));
    }
    if (aEnd != bEnd) {
      add(m_horizontal ? Core::C2DRectangle(std::min(aEnd, bEnd), 0, std::abs(aEnd - bEnd), 1)
                       : Core::C2DRectangle(0, std::min(aEnd, bEnd), 1, std::abs(aEnd - bEnd)));
    }
  }
  // Nothing was added, so both still hold their starting values. This happens when two positions
  // round to the same pixel, such as 0.5 and 0.501 at length 80.
  if (first >= last)
    return Core::C2DRectangle();
  const Core::C2DSize size = GetSize();
  return m_horizontal ? Core::C2DRectangle(first, 0, last - first, size.height)
                      : Core::C2DRectangle(0, first, size.width, last - first);
}

bool CMultiBitmapLinearDrawer::IsTransparent() const {
  // Both images count whatever the fill, so moving the fill does not change the answer.
  return m_track.IsTransparent(m_stateIndex) || m_selected.IsTransparent(m_stateIndex);
}

Core::C2DSize CMultiBitmapLinearDrawer::GetContentSize() const {
  const Core::C2DSize track = Graphics::GetLargestImageSize(m_track);
  const Core::C2DSize selected = Graphics::GetLargestImageSize(m_selected);
  // A 100 x 10 track image and an 80 x 20 selected image give 100 x 20.
  return Core::C2DSize(std::max(track.width, selected.width), std::max(track.height, selected.height));
}

}  // namespace Vexlo::DataModel::GUIWidgets
