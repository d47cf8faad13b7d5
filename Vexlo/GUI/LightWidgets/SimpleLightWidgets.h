#pragma once
// Light widgets that only show something: a picture, any drawable, a line
// of text. Their owners set the picture, text, font and colours directly on
// the public drawables.

#include "Vexlo/DataModel/CaptureText.h"
#include "Vexlo/GUI/LightWidget.h"
#include "Vexlo/Graphics/ImageGraphics.h"
#include "Vexlo/Graphics/TextDrawer.h"

namespace Vexlo::GUI::LightWidgets {

// Starts without an image: 0 x 0 and transparent until the owner sets one
// and sizes the drawable (FitSizeToImage).
class CBitmapLightWidget : public CLightWidget {
public:
  CBitmapLightWidget();
  ~CBitmapLightWidget() override;
  Graphics::I2DGraphics* GetGraphics() override { return &image; }

  Graphics::CImageGraphics image{true};
};

// The drawable is fixed for the widget's life; one not owned must outlive
// the widget.
class CGraphicsLightWidget : public CLightWidget {
public:
  CGraphicsLightWidget(Graphics::I2DGraphics* graphics, bool owned);
  ~CGraphicsLightWidget() override;
  Graphics::I2DGraphics* GetGraphics() override { return m_graphics.Get(); }

private:
  Core::TOwnership<Graphics::I2DGraphics> m_graphics;
};

// Setting the text's value resizes (while the drawer sizes itself) and
// repaints the widget through the drawer's events.
class CTextLightWidget : public CLightWidget {
public:
  // Opaque text paints the platform's control background behind it; the
  // text is drawn in a copy of the font, the default font when null.
  explicit CTextLightWidget(bool transparent, const Graphics::IFont* font = nullptr);
  ~CTextLightWidget() override;
  Graphics::I2DGraphics* GetGraphics() override { return &textDrawer; }

  DataModel::CCaptureText text{""};
  Graphics::CTextDrawer textDrawer;
};

}  // namespace Vexlo::GUI::LightWidgets
