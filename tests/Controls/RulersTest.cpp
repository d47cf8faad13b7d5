/*
 * Draws rulers onto a canvas that records each text with its corner and size, then checks which
 * labels came out, in what order and at which pixels. CRuler ties a parameter range to a ruler
 * widget; a test adjusts range, layout or zoom and then calls Draw. Results are compared index by
 * index, so the drawing order counts as much as the place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport/TestFonts.h"
#include "Vexlo/DataModel/GUIWidgets/Rulers.h"
#include "Vexlo/DataModel/Objects/ParamInfo.h"
#include "tests/Controls/PlotTestSupport.h"

using Vexlo::DataModel::GUIWidgets::CGUIRuler;
using Vexlo::DataModel::GUIWidgets::CGUIRulerGraphics;
using Vexlo::DataModel::GUIWidgets::CGUIYCurveRuler;
using Vexlo::DataModel::Objects::CParamInfo;
using PlotTest::CCurve;
using PlotTest::CPlotCanvas;
using TestSupport::CRecordingSurface;

using Vexlo::Core::C2DSize;

namespace {

// Static initialisation makes this call before any test body runs, so it precedes all measuring
// and drawing of labels.
const bool kFonts = UseTestFonts();

// Labels as bare whole numbers.
void ShowPlainNumbers(CGUIRulerGraphics& ruler) {
  ruler.GetTextViewer().GetConverter().SetTemplate("{value}");
  ruler.GetTextViewer().GetConverter().SetFormat("%.0f");
}

// info stands before widget because members are built in that order and the widget's constructor
// takes info.
struct CRuler {
  CRuler(int width, int height, double maximum = 10, int type = 1) : widget(info) {
    CCurve::SetRange(info, 0, maximum, type);
    graphics().SetSize(C2DSize(width, height));
    ShowPlainNumbers(graphics());
  }
  CGUIRulerGraphics& graphics() { return widget.GetRulerGraphics(); }
  // A new canvas for each call keeps the labels of an earlier drawing out of the result.
  std::vector<CRecordingSurface::CText> Draw() {
    CPlotCanvas canvas(graphics().GetSize().width, graphics().GetSize().height);
    graphics().Draw(canvas.surface, nullptr);
    return canvas.surface.texts;
  }
  CParamInfo info;
  CGUIRuler widget;
};

std::vector<std::string> Texts(const std::vector<CRecordingSurface::CText>& labels) {
  std::vector<std::string> texts;
  for (const auto& label : labels)
    texts.push_back(label.text);
  return texts;
}

TEST(Ruler, LabelsEachPositionAtItsPlace) {
  // Width 201 puts 200 pixels between the first and last column, so ten steps are 20 pixels each.
  CRuler ruler(201, 20);
  std::vector<CRecordingSurface::CText> labels = ruler.Draw();
  ASSERT_EQ(11u, labels.size());
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(std::to_string(i), labels[i].text);
    EXPECT_EQ(20 * i, labels[i].topLeft.x + labels[i].size.width / 2) << i;  // centred on its tick
    EXPECT_EQ(0, labels[i].topLeft.y);
  }

  ruler.graphics().SetTextCentered(false);
  ruler.graphics().SetMargin(10);
  labels = ruler.Draw();
  ASSERT_EQ(11u, labels.size());
  // The margin counts at both ends: (200 - 2 * 10) / 10 = 18 pixels a step, starting at 10.
  // Uncentred labels have their left edge on the tick.
  EXPECT_EQ(10, labels[0].topLeft.x);
  EXPECT_EQ(28, labels[1].topLeft.x);
  EXPECT_EQ(46, labels[2].topLeft.x);
  EXPECT_EQ(190, labels[10].topLeft.x);
}

TEST(Ruler, CountsOutwardFromTheDefault) {
  CRuler ruler(201, 20);
  ruler.info.SetDefaultValue(5);
  EXPECT_EQ(std::vector<std::string>({"5", "6", "7", "8", "9", "10", "4", "3", "2", "1", "0"}),
            Texts(ruler.Draw()));
}

TEST(Ruler, StacksVerticalLabelsFromTheBottom) {
  CRuler ruler(40, 101, 2);
  ruler.graphics().SetVertical(true);
  ruler.graphics().SetTextCentered(false);
  const std::vector<CRecordingSurface::CText> labels = ruler.Draw();
  ASSERT_EQ(3u, labels.size());
  // Rows run downward, so value 0 is on row 100 and each step of 100 / 2 goes up 50.
  EXPECT_EQ(100, labels[0].topLeft.y);
  EXPECT_EQ(50, labels[1].topLeft.y);
  EXPECT_EQ(0, labels[2].topLeft.y);
  EXPECT_EQ(39, labels[0].topLeft.x + labels[0].size.width);  // right-aligned, one pixel inside
}

TEST(Ruler, ShowsOnlyTheLabelsOfTheZoomedWindow) {
  CRuler ruler(201, 20);
  ruler.widget.GetViewerConfig().SetZoom(2);
  const std::vector<CRecordingSurface::CText> labels = ruler.Draw();
  EXPECT_EQ(std::vector<std::string>({"0", "1", "2", "3", "4", "5"}), Texts(labels));
  // Half the range now fills the same 200 pixels: 40 a step, so 5 lands at 200.
  EXPECT_EQ(200, labels.back().topLeft.x + labels.back().size.width / 2);
}

TEST(Ruler, FitsItsHeightToOneLineOfLabelsAndLabelsACurvesValues) {
  CRuler ruler(201, 0);
  ruler.graphics().FitSizeToText();
  EXPECT_EQ(201, ruler.graphics().GetSize().width);
  EXPECT_GT(ruler.graphics().GetSize().height, 5);

  CCurve curve([](double x) { return x; });
  CCurve::SetRange(curve.capture.GetInfo().EditYInfo(), 0, 100, 1);
  CGUIYCurveRuler values(curve.capture);
  EXPECT_TRUE(values.GetRulerGraphics().IsVertical());
  values.GetViewer().GetYViewerConfig().SetPositionsCount(3);
  values.GetRulerGraphics().SetSize(C2DSize(40, 101));
  ShowPlainNumbers(values.GetRulerGraphics());
  CPlotCanvas canvas(40, 101);
  values.GetRulerGraphics().Draw(canvas.surface, nullptr);
  EXPECT_EQ(std::vector<std::string>({"0", "50", "100"}), Texts(canvas.surface.texts));
}

}  // namespace
