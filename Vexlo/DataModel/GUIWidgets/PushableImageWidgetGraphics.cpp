/*
 * Selects in a multi-image drawer the image indexed by the current state value, with one listener
 * switching it on state changes and another passing the drawer's invalidations on as this object's
 * own.
 */
#include "Vexlo/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"

namespace Vexlo::DataModel::GUIWidgets {

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(const StateValue& state) : m_state(state) {
  m_drawer.GetCatalog().SetCount(PushableWidget::kStateCount);
  // The listener reports later changes alone, so the starting state is selected here.
  m_drawer.SetCurrentImage(m_state.GetValue());
  m_state.GetValueChangedEvent().AddListener(&m_stateListener);
  m_drawer.GetInvalidateEvent().AddListener(&m_invalidateListener);
}

CPushableImageWidgetGraphics::~CPushableImageWidgetGraphics() {
  m_drawer.GetInvalidateEvent().RemoveListenerAll(&m_invalidateListener);
  // The state value outlives this object, so its event must not keep a listener that dies here.
  m_state.GetValueChangedEvent().RemoveListenerAll(&m_stateListener);
}

void CPushableImageWidgetGraphics::Draw(Graphics::IDrawSurface& surface,
                                        const Graphics::ISimple2DRegion* region) const {
  m_drawer.Draw(surface, region);
}

void CPushableImageWidgetGraphics::SetStateImage(int state, const Graphics::ISharedImage& image,
                                                 const Graphics::ISharedBitmap* mask) {
  m_drawer.GetCatalog().SetImage(state, image, mask);
}

void CPushableImageWidgetGraphics::SetStateAlphaImage(int state, const Graphics::ISharedImage& image,
                                                      const Graphics::ISharedBitmap* mask, int opacity) {
  m_drawer.GetCatalog().SetAlphaImage(state, image, mask, opacity);
}

void CPushableImageWidgetGraphics::FitSizeToImages() {
  m_drawer.FitSizeToImages();
  // Nothing follows the drawer's size, so images set later need another call.
  SetSize(m_drawer.GetSize());
}

}  // namespace Vexlo::DataModel::GUIWidgets
