// The engine's standard shader programs, made on first use and looked up by key.
#pragma once

#include <map>
#include <string>

#include "engine/renderer/SGGLProgram.h"

namespace stage2d {

// Keys of the standard programs.
#define kSGShader_PositionTextureColor "sg.pos-tex-color"                        // textured, vertex colour
#define kSGShader_PositionTextureColorAlphaTest "sg.pos-tex-color-alphatest"       // + discard below SG_AlphaValue
#define kSGShader_PositionColor "sg.pos-color"                                   // vertex colour only
#define kSGShader_PositionTexture "sg.pos-tex"                                   // texture only
#define kSGShader_PositionTexture_uColor "sg.pos-tex-ucolor"                     // texture tinted by u_color
#define kSGShader_PositionTextureA8Color "sg.pos-tex-a8-color"                   // A8 text: alpha from texture, vertex colour
#define kSGShader_Position_uColor "sg.pos-ucolor"                                // one uniform colour

class SGShaderCache : public SGObject {
 public:
  static SGShaderCache* getInstance();     // made on first use, with the standard programs
  static void purgeSharedShaderCache();    // drops the cache and its programs

  SGGLProgram* programForKey(const char* key) const;  // null (logged) for an unknown key
  void addProgram(SGGLProgram* program, const char* key);  // retained; replaces a program of the same key
  void loadDefaultShaders();
  void reloadDefaultShaders();             // after a context loss: every program rebuilds at next use

 protected:
  SGShaderCache() = default;
  ~SGShaderCache() override;

 private:
  std::map<std::string, SGGLProgram*> m_programs;
};

}  // namespace stage2d
