#pragma once
// A frame drawn from nine images, four corners, four edges and a centre,
// around whatever a skin puts inside it. The corners keep their images'
// size; the edges keep their thickness and take the length left between
// the corners, the centre what is left between the edges, each tiled or
// stretched over it. The box itself takes no input: its children do.

#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/GraphicsBase.h"
#include "Vexlo/Graphics/ImageGraphics.h"

namespace Vexlo::DataModel::GUIWidgets {

class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase {
 public:
  // Top left, top, top right, left, centre, right, bottom left, bottom,
  // bottom right.
  static constexpr int kPartCount = 9;

  CImageGroupBoxGraphics();
  CImageGroupBoxGraphics(const CImageGroupBoxGraphics&) = delete;
  CImageGroupBoxGraphics& operator=(const CImageGroupBoxGraphics&) = delete;

  // Lays the parts out again.
  void SetSize(const Core::C2DSize& size) override;
  void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
  bool HitTest(const Core::C2DPoint& point) const override;
  bool IsTransparent() const override;

  // An index outside 0..8 is ignored.
  void SetPartImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask);
  void SetPartAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask,
                         int opacity);
  // The drawing mode of the edges and the centre: 1 tiled, 2 stretched.
  void SetFillMode(int mode);
  int GetFillMode() const { return m_fillMode; }
  Core::C2DPoint GetPartPosition(int index) const { return m_positions[index]; }
  Core::C2DSize GetPartSize(int index) const { return m_sizes[index]; }

 private:
  void Layout();
  bool IsEmptyPart(int index) const;

  Graphics::CImageGraphics m_parts[kPartCount] = {
      Graphics::CImageGraphics(true), Graphics::CImageGraphics(true), Graphics::CImageGraphics(true),
      Graphics::CImageGraphics(true), Graphics::CImageGraphics(true), Graphics::CImageGraphics(true),
      Graphics::CImageGraphics(true), Graphics::CImageGraphics(true), Graphics::CImageGraphics(true)};
  Core::C2DPoint m_positions[kPartCount];
  Core::C2DSize m_sizes[kPartCount];
  int m_fillMode = Graphics::CImageGraphics::kTiled;
};

class CGUIImageGroupBox : public GUI::CLightWidget {
 public:
  CGUIImageGroupBox();
  ~CGUIImageGroupBox() override;

  Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
  CImageGroupBoxGraphics& GetGroupBoxGraphics() { return m_graphics; }

 private:
  CImageGroupBoxGraphics m_graphics;
};

}  // namespace Vexlo::DataModel::GUIWidgets
