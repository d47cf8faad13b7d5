#pragma once
// Measurement lines of a 3D view: for each of three parameter axes, lines
// at its visible positions, counted outward from its default value, drawn
// in the two planes through the default point that contain that axis.

#include "Vexlo/Core/Command.h"
#include "Vexlo/DataModel/Controls/ParamViewerConfig.h"
#include "Vexlo/GUI/OpenGL/Object3D.h"

namespace Vexlo::DataModel::GUIWidgets {

class C3DGrid : public GUI::OpenGL::C3DObjectBase {
 public:
  // The descriptions are not owned; the skin rebinds the configurations.
  C3DGrid(const Objects::IConstParamInfo& x, const Objects::IConstParamInfo& y, const Objects::IConstParamInfo& z);
  ~C3DGrid() override;

  void Draw() override;

  Controls::CParamViewerConfig& GetXViewerConfig() { return m_x; }
  Controls::CParamViewerConfig& GetYViewerConfig() { return m_y; }
  Controls::CParamViewerConfig& GetZViewerConfig() { return m_z; }

 private:
  void OnConfigChanged() { NotifyChanged(); }

  Controls::CParamViewerConfig m_x;
  Controls::CParamViewerConfig m_y;
  Controls::CParamViewerConfig m_z;
  Core::TCommand<C3DGrid> m_changedListener{this, &C3DGrid::OnConfigChanged};
};

}  // namespace Vexlo::DataModel::GUIWidgets
