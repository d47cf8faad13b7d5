/*
 * Ties each simple light widget to its one drawable: the constructors connect it once it is set
 * up, and the destructors disconnect it while it still exists.
 */
#include "Vexlo/GUI/LightWidgets/SimpleLightWidgets.h"

#include "Vexlo/GUI/ViewFunctions.h"

namespace Vexlo::GUI::LightWidgets {

namespace {
// The system colour indexes of the text and of the control background.
constexpr int kTextColor = 0;
constexpr int kControlBackgroundColor = 3;
}  // namespace

CBitmapLightWidget::CBitmapLightWidget() { ConnectGraphics(); }

// Has to happen here: in the base destructor the image is already gone and GetGraphics no longer
// reaches this class's override.
CBitmapLightWidget::~CBitmapLightWidget() { DisconnectGraphics(); }

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* graphics, bool owned)
    : m_graphics(graphics, owned ? 1 : 0) {
  ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget() { DisconnectGraphics(); }

// text is declared before textDrawer, so it exists when the drawer is built on it.
CTextLightWidget::CTextLightWidget(bool transparent, const Graphics::IFont* font) : textDrawer(text, font) {
  textDrawer.SetTransparent(transparent);
  textDrawer.SetBackgroundColor(
      Graphics::CColor::FromPacked(static_cast<uint32_t>(GetSystemColor(kControlBackgroundColor))));
  textDrawer.SetTextColor(Graphics::CColor::FromPacked(static_cast<uint32_t>(GetSystemColor(kTextColor))));
  ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget() { DisconnectGraphics(); }

}  // namespace Vexlo::GUI::LightWidgets
