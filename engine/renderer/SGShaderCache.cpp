#include "engine/renderer/SGShaderCache.h"

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLStateCache.h"

namespace stage2d {
namespace {

// ---------------------------------------------------------------- shader sources
// GLSL ES 1.00. Vertex colours arrive as normalised bytes or floats in 0..1.

const char* kVertPositionTextureColor = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 SG_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = SG_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

const char* kFragPositionTextureColor = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(SG_Texture0, v_texCoord);
}
)";

const char* kFragPositionTextureColorAlphaTest = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;
uniform float SG_AlphaValue;
void main() {
  vec4 texColor = texture2D(SG_Texture0, v_texCoord);
  if (texColor.a <= SG_AlphaValue) discard;
  gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* kVertPositionColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 SG_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
  gl_Position = SG_MVPMatrix * a_position;
  v_fragmentColor = a_color;
}
)";

const char* kFragPositionColor = R"(
precision lowp float;
varying vec4 v_fragmentColor;
void main() {
  gl_FragColor = v_fragmentColor;
}
)";

const char* kVertPositionTexture = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 SG_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = SG_MVPMatrix * a_position;
  v_texCoord = a_texCoord;
}
)";

const char* kFragPositionTexture = R"(
precision lowp float;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;
void main() {
  gl_FragColor = texture2D(SG_Texture0, v_texCoord);
}
)";

const char* kFragPositionTextureUColor = R"(
precision lowp float;
uniform vec4 u_color;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;
void main() {
  gl_FragColor = texture2D(SG_Texture0, v_texCoord) * u_color;
}
)";

const char* kFragPositionTextureA8Color = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;
void main() {
  gl_FragColor = vec4(v_fragmentColor.rgb, v_fragmentColor.a * texture2D(SG_Texture0, v_texCoord).a);
}
)";

const char* kVertPositionUColor = R"(
attribute vec4 a_position;
uniform mat4 SG_MVPMatrix;
void main() {
  gl_Position = SG_MVPMatrix * a_position;
}
)";

const char* kFragPositionUColor = R"(
precision lowp float;
uniform vec4 u_color;
void main() {
  gl_FragColor = u_color;
}
)";

struct ProgramRecipe {
  const char* key;
  const char* vertex;
  const char* fragment;
  bool position, color, texCoord;
};

const ProgramRecipe kPrograms[] = {
    {kSGShader_PositionTextureColor, kVertPositionTextureColor, kFragPositionTextureColor, true, true, true},
    {kSGShader_PositionTextureColorAlphaTest, kVertPositionTextureColor, kFragPositionTextureColorAlphaTest, true, true, true},
    {kSGShader_PositionColor, kVertPositionColor, kFragPositionColor, true, true, false},
    {kSGShader_PositionTexture, kVertPositionTexture, kFragPositionTexture, true, false, true},
    {kSGShader_PositionTexture_uColor, kVertPositionTexture, kFragPositionTextureUColor, true, false, true},
    {kSGShader_PositionTextureA8Color, kVertPositionTextureColor, kFragPositionTextureA8Color, true, true, true},
    {kSGShader_Position_uColor, kVertPositionUColor, kFragPositionUColor, true, false, false},
};

SGShaderCache* g_cache = nullptr;

SGGLProgram* makeProgram(const ProgramRecipe& recipe) {
  SGGLProgram* program = SGGLProgram::create(recipe.vertex, recipe.fragment);
  if (!program) return nullptr;
  if (recipe.position) program->addAttribute(kSGAttributeNamePosition, kSGVertexAttrib_Position);
  if (recipe.color) program->addAttribute(kSGAttributeNameColor, kSGVertexAttrib_Color);
  if (recipe.texCoord) program->addAttribute(kSGAttributeNameTexCoord, kSGVertexAttrib_TexCoords);
  program->link();
  program->updateUniforms();
  return program;
}

}  // namespace

SGShaderCache* SGShaderCache::getInstance() {
  if (!g_cache) {
    g_cache = new SGShaderCache();
    g_cache->loadDefaultShaders();
  }
  return g_cache;
}

void SGShaderCache::purgeSharedShaderCache() { SG_SAFE_RELEASE_NULL(g_cache); }

SGShaderCache::~SGShaderCache() {
  for (auto& kv : m_programs) kv.second->release();
}

SGGLProgram* SGShaderCache::programForKey(const char* key) const {
  auto it = key ? m_programs.find(key) : m_programs.end();
  if (it == m_programs.end()) {
    SGLog("SGShaderCache: no program for key '%s'", key ? key : "(null)");
    return nullptr;
  }
  return it->second;
}

void SGShaderCache::addProgram(SGGLProgram* program, const char* key) {
  if (!program || !key) return;
  program->retain();
  auto it = m_programs.find(key);
  if (it != m_programs.end()) {
    it->second->release();
    it->second = program;
  } else {
    m_programs.emplace(key, program);
  }
}

void SGShaderCache::loadDefaultShaders() {
  for (const ProgramRecipe& recipe : kPrograms) {
    if (SGGLProgram* program = makeProgram(recipe)) addProgram(program, recipe.key);
  }
}

void SGShaderCache::reloadDefaultShaders() {
  for (auto& kv : m_programs) kv.second->reset();
  sgGLInvalidateStateCache();
}

}  // namespace stage2d
