// A GLES2 shader program with the engine's attribute and uniform conventions.
//
// Built-in names: attributes "a_position", "a_color", "a_texCoord" (bound to
// kSGVertexAttrib_*), uniforms "SG_MVPMatrix" (mat4), "SG_Texture0" (sampler),
// "SG_AlphaValue" (float, alpha test), "u_color" (vec4, uniform colour).
//
// Compiling needs a current GL context. A program made while none is current
// keeps its sources and builds itself at its first use(); a program that fails
// to build logs the compiler's message once and stays unusable (use() does nothing).
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/SGObject.h"
#include "engine/renderer/SGMatrixStack.h"

namespace stage2d {

#define kSGAttributeNamePosition "a_position"
#define kSGAttributeNameColor "a_color"
#define kSGAttributeNameTexCoord "a_texCoord"
#define kSGUniformMVPMatrix_s "SG_MVPMatrix"
#define kSGUniformSampler_s "SG_Texture0"
#define kSGUniformAlphaTestValue_s "SG_AlphaValue"
#define kSGUniformColor_s "u_color"

enum {
  kSGUniformMVPMatrix,
  kSGUniformSampler,
  kSGUniformAlphaTestValue,
  kSGUniformColor,
  kSGUniform_MAX,
};

class SGGLProgram : public SGObject {
 public:
  static SGGLProgram* create(const char* vertexSource, const char* fragmentSource);
  bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);
  ~SGGLProgram() override;

  void addAttribute(const char* name, GLuint index);  // before link()
  bool link();                          // binds the attributes, links; false (logged) on failure
  void updateUniforms();                // looks up the built-in uniforms after link()
  void use();                           // builds if still pending, then makes it current
  void reset();                         // forgets the GL objects (context lost); rebuilds at next use()
  bool isReady() const { return m_program != 0 && m_linked; }

  GLint getUniformLocationForName(const char* name) const;  // -1 when absent or not built
  GLint getUniformLocation(int builtin) const { return m_uniforms[builtin]; }
  void setUniformLocationWith1i(GLint location, GLint i1);
  void setUniformLocationWith1f(GLint location, GLfloat f1);
  void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
  void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
  void setUniformLocationWith4fv(GLint location, const GLfloat* values, unsigned int count);
  void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count);
  void setUniformsForBuiltins();        // MVP from the matrix stacks (only when it changed)
  void setUniformColor(float r, float g, float b, float a);  // "u_color", when the program has it
  void setUniformAlphaTestValue(float alpha);

  GLuint getProgram() const { return m_program; }
  const std::string& getLog() const { return m_log; }

 protected:
  SGGLProgram() = default;

 private:
  bool build();
  bool compileShader(GLuint* shader, GLenum type, const char* source);
  bool updateUniformCache(GLint location, const void* data, size_t bytes);

  std::string m_vertexSource, m_fragmentSource, m_log;
  std::vector<std::pair<std::string, GLuint>> m_attributes;
  GLuint m_program = 0, m_vertShader = 0, m_fragShader = 0;
  bool m_linked = false, m_failed = false, m_linkRequested = false, m_uniformsRequested = false;
  GLint m_uniforms[kSGUniform_MAX] = {-1, -1, -1, -1};
  std::unordered_map<GLint, std::vector<unsigned char>> m_uniformCache;
};

}  // namespace stage2d
