// The engine's standard shader programs, made on first use and looked up by key.
#pragma once

#include <map>
#include <string>

#include "engine/renderer/SGGLProgram.h"

namespace stage2d {

// Keys of the standard programs.
#define kSGShader_PositionTextureColor "ShaderPositionTextureColor"              // textured, vertex colour
#define kSGShader_PositionTextureColorAlphaTest "ShaderPositionTextureColorAlphaTest" // + discard below SG_AlphaValue
#define kSGShader_PositionColor "ShaderPositionColor"                            // vertex colour only
#define kSGShader_PositionTexture "ShaderPositionTexture"                        // texture only
#define kSGShader_PositionTexture_uColor "ShaderPositionTexture_uColor"          // texture tinted by u_color
#define kSGShader_PositionTextureA8Color "ShaderPositionTextureA8Color"          // A8 text: alpha from texture, vertex colour
#define kSGShader_Position_uColor "ShaderPosition_uColor"                        // one uniform colour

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
