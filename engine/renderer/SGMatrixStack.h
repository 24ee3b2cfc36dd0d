// The kernel matrix stacks (model-view, projection, texture) that replace the
// fixed-function GL matrices GLES2 lacks. Matrices are column-major 4x4 floats,
// as GL takes them. Each stack starts with one identity matrix; popping the last
// matrix is refused (logged), so the top always exists.
#pragma once

namespace stage2d {

struct sgMat4 {
  float m[16];

  static sgMat4 identity();
  static sgMat4 translation(float x, float y, float z);
  static sgMat4 scaling(float x, float y, float z);
  static sgMat4 rotationZ(float radians);
  static sgMat4 rotationAxis(float radians, float x, float y, float z);
  static sgMat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
  static sgMat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
  static sgMat4 lookAt(float eyeX, float eyeY, float eyeZ, float centerX, float centerY, float centerZ,
                       float upX, float upY, float upZ);
  sgMat4 operator*(const sgMat4& o) const;   // this applied after o: (this * o) v = this (o v)
  bool operator==(const sgMat4& o) const;
  void transformPoint(float* x, float* y, float* z) const;  // w = 1, divided back out
};

enum sgMatrixMode : int { SG_GL_MODELVIEW = 0x1700, SG_GL_PROJECTION = 0x1701, SG_GL_TEXTURE = 0x1702 };

void sgGLMatrixMode(sgMatrixMode mode);     // which stack the calls below change
void sgGLPushMatrix();
void sgGLPopMatrix();
void sgGLLoadIdentity();
void sgGLLoadMatrix(const sgMat4& m);
void sgGLMultMatrix(const sgMat4& m);       // top = top * m
void sgGLTranslatef(float x, float y, float z);
void sgGLRotatef(float degrees, float x, float y, float z);
void sgGLScalef(float x, float y, float z);
void sgGLGetMatrix(sgMatrixMode mode, sgMat4* out);
sgMat4 sgGLGetMVPMatrix();                  // projection top * model-view top
int sgGLStackDepth(sgMatrixMode mode);
void sgGLFreeAllMatrixStacks();             // back to one identity matrix per stack

}  // namespace stage2d
