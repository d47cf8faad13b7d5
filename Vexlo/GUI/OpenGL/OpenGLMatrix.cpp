#include "Vexlo/GUI/OpenGL/OpenGLMatrix.h"

#include <algorithm>
#include <cmath>

namespace Vexlo::GUI::OpenGL {

namespace {

void Identity(float m[16]) {
  std::fill(m, m + 16, 0.0f);
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

}  // namespace

void MultiplyMatrices(const float a[16], const float b[16], float result[16]) {
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k)
        sum += a[4 * k + row] * b[4 * column + k];
      result[4 * column + row] = sum;
    }
}

void MakeRotationMatrix(float rx, float ry, float rz, float result[16]) {
  float x[16], y[16], z[16], xy[16];
  Identity(x);
  Identity(y);
  Identity(z);
  const float cx = std::cos(rx), sx = std::sin(rx);
  x[5] = cx;
  x[10] = cx;
  x[6] = -sx;
  x[9] = sx;
  const float cy = std::cos(ry), sy = std::sin(ry);
  y[0] = cy;
  y[10] = cy;
  y[2] = sy;
  y[8] = -sy;
  const float cz = std::cos(rz), sz = std::sin(rz);
  z[0] = cz;
  z[5] = cz;
  z[1] = -sz;
  z[4] = sz;
  MultiplyMatrices(x, y, xy);
  MultiplyMatrices(xy, z, result);
}

void GetRotationAngles(const float m[16], float& rx, float& ry, float& rz) {
  if (m[8] == 1.0f || m[8] == -1.0f) {
    // Gimbal lock (y at a quarter turn): only x and z together are known;
    // z takes none of it. The signs follow the general case, so that the
    // angles make m again.
    rz = 0.0f;
    ry = static_cast<float>(-m[8] * M_PI / 2.0);
    rx = m[8] < 0.0f ? std::atan2(m[1], m[2]) : std::atan2(-m[1], -m[2]);
    return;
  }
  ry = -std::asin(m[8]);
  const float k = std::cos(ry) >= 0.0f ? 1.0f : -1.0f;
  rx = std::atan2(m[9] * k, m[10] * k);
  rz = std::atan2(m[4] * k, m[0] * k);
}

}  // namespace Vexlo::GUI::OpenGL
