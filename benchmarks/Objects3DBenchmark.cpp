// The colour surface of the 3D views drawn under llvmpipe, against the
// plainest work it cannot do without: the same 127 x 127 quads, with the
// same colours and the same calls, issued from arrays filled beforehand.
// The difference is what the surface adds: sampling the surface through its
// viewer and the gradient's colours at every draw.
//
// llvmpipe rasterizes on the calling thread (LP_NUM_THREADS=0), so that the
// CPU times hold all of each frame; every frame ends with glFinish.
// Starts its own Xvfb, like the GUI tests.
//
// Both sides draw under the same heap: llvmpipe takes its memory for each
// frame from malloc and gives it back at the frame's end. With the C
// library's moving thresholds, whether that memory goes back to the kernel
// (and is faulted in again, page by page, in the next frame) depended on
// what ran before: the reference's setup frees its array's earlier
// buffers, which raises the thresholds, so its frames kept their memory
// while the surface's, run first, paid the kernel for it every frame, some
// 40 % of their time. The trim threshold is set high before either side
// starts (which also stops the thresholds from moving), so neither side's
// frames hand their memory back, whatever ran before them.

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <cmath>
#include <vector>

#include "BenchmarkHills.h"
#include "BenchmarkRatio.h"
#include "TestSupport/XvfbServer.h"
#include "Vexlo/DataModel/GUIWidgets/ColorSurface3D.h"
#include "Vexlo/DataModel/Objects/CaptureSurface.h"
#include "Vexlo/Math/IBinaryFunction.h"

namespace {

using Benchmarks::CHills;
using Benchmarks::Hills;

using Vexlo::DataModel::GUIWidgets::C3DColorSurface;
using Vexlo::DataModel::GUIWidgets::CColorVector;
using Vexlo::DataModel::GUIWidgets::CHSVColorGradient;
using Vexlo::Graphics::CColor;

constexpr int kSamples = 128;
constexpr int kWidth = 320, kHeight = 240;


// A GLX context current on a mapped window of the private server, seen as
// the 3D views see their scene.
struct CContext {
  CContext() {
    // Fixed, so that no setup moves it for the frames after it.
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    setenv("LP_NUM_THREADS", "0", 1);
    if (CXvfbServer::Shared() == nullptr || (display = XOpenDisplay(nullptr)) == nullptr)
      return;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 16, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (visual == nullptr)
      return;
    XSetWindowAttributes set{};
    set.colormap = XCreateColormap(display, DefaultRootWindow(display), visual->visual, AllocNone);
    window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, kWidth, kHeight, 0, visual->depth,
                           InputOutput, visual->visual, CWColormap, &set);
    XMapWindow(display, window);
    context = glXCreateContext(display, visual, nullptr, True);
    XFree(visual);
    if (context == nullptr || !glXMakeCurrent(display, window, context))
      return;
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    gluPerspective(45.0, static_cast<double>(kWidth) / kHeight, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(0, 0, -2.5f);
    glRotatef(-25, 1, 0, 0);
    glTranslatef(-0.5f, -0.5f, -0.5f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ready = true;
  }
  Display* display = nullptr;
  Window window = 0;
  GLXContext context = nullptr;
  bool ready = false;
};

CContext& Context() {
  static auto* context = new CContext();
  return *context;
}

void Frame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void BM_ColorSurface3DDraw(benchmark::State& state) {
  if (!Context().ready) {
    state.SkipWithError("no GL context");
    return;
  }
  CHills hills;
  Vexlo::DataModel::Objects::CConstCaptureSurface surface(&hills);
  for (auto* info : {&surface.GetInfo().EditXInfo(), &surface.GetInfo().EditYInfo(), &surface.GetInfo().EditZInfo()}) {
    info->SetMinValue(0);
    info->SetMaxValue(1);
  }
  C3DColorSurface mesh(surface);
  mesh.GetViewer().SetSurface(surface);
  mesh.SetLowColor(CColor(0, 0, 255));
  mesh.SetHighColor(CColor(255, 0, 0));
  for (auto _ : state) {
    Frame();
    mesh.Render();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * (kSamples - 1) * (kSamples - 1));
}
BENCHMARK(BM_ColorSurface3DDraw);

// The same quads: corners and colours computed once, issued every frame.
void BM_SameQuadsFromReadyArrays(benchmark::State& state) {
  if (!Context().ready) {
    state.SkipWithError("no GL context");
    return;
  }
  CHSVColorGradient gradient;
  gradient.SetStartColor(CColor(0, 0, 255));
  gradient.SetEndColor(CColor(255, 0, 0));
  struct CVertex {
    double x, y, z;
    CColorVector color;
  };
  std::vector<CVertex> vertices;
  const double d = 1.0 / (kSamples - 1);
  const auto at = [&](int i, int j) {
    CVertex v{i * d, j * d, Hills(i * d, j * d), {}};
    gradient.GetColorVector(v.color, std::fmin(std::fmax(v.z, 0.0), 1.0));
    return v;
  };
  for (int i = 1; i < kSamples; ++i)
    for (int j = 0; j + 1 < kSamples; ++j)
      for (const CVertex& v : {at(i - 1, j), at(i, j), at(i, j + 1), at(i - 1, j + 1)})
        vertices.push_back(v);
  for (auto _ : state) {
    Frame();
    glPushMatrix();
    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_QUADS);
    for (const CVertex& v : vertices) {
      glColor4d(v.color.red, v.color.green, v.color.blue, 1.0);
      glVertex3d(v.x, v.y, v.z);
    }
    glEnd();
    glPopAttrib();
    glPopMatrix();
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * (kSamples - 1) * (kSamples - 1));
}
BENCHMARK(BM_SameQuadsFromReadyArrays);

}  // namespace

VEXLO_BENCHMARK_RATIOS({"BM_ColorSurface3DDraw", "BM_SameQuadsFromReadyArrays"})
