#pragma once
// The 4 x 4 single-precision matrices of the view transform, in OpenGL's
// column-major order (element 4 * column + row).

namespace Vexlo::GUI::OpenGL {

// result = a * b; result may not be a or b.
void MultiplyMatrices(const float a[16], const float b[16], float result[16]);
// Rx * Ry * Rz for the view's angles in radians; each turns by minus its
// angle about its axis, as the view's rotation has always been read.
void MakeRotationMatrix(float rx, float ry, float rz, float result[16]);
// The three angles (radians) that MakeRotationMatrix turns back into m's
// rotation.
void GetRotationAngles(const float m[16], float& rx, float& ry, float& rz);

}  // namespace Vexlo::GUI::OpenGL
