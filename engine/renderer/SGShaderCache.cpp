/*
 * Builds the standard shader programs from a table and keeps them in a map by key. Each table row
 * names a fragment shader and two flags; vertexSource() writes the matching vertex shader from the
 * flags, and makeProgram() binds the attributes and links. The first getInstance() call fills the
 * map, which holds one reference to each program.
 */
#include "engine/renderer/SGShaderCache.h"

#include <string>

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLStateCache.h"

namespace stage2d {
namespace {

// ---------------------------------------------------------------- shader sources
// GLSL ES 1.00. Vertex colours arrive as normalised bytes or floats in 0..1.

// A vertex shader transforms the position and hands the fragment shader the
// program's other attributes, colour and texture coordinates, as they are.
std::string vertexSource(bool color, bool texCoord) {
  // The varyings must agree in name and type with those the fragment shaders read, or linking
  // fails; their precision may differ. With only `color` set, the shader takes a_position and
  // a_color and passes on v_fragmentColor.
  std::string s = "\nattribute vec4 a_position;\n";
  if (texCoord) s += "attribute vec2 a_texCoord;\n";
  if (color) s += "attribute vec4 a_color;\n";
  s += "uniform mat4 SG_MVPMatrix;\n";
  if (color) s += "varying lowp vec4 v_fragmentColor;\n";
  if (texCoord) s += "varying mediump vec2 v_texCoord;\n";
  s += "void main() {\n  gl_Position = SG_MVPMatrix * a_position;\n";
  if (color) s += "  v_fragmentColor = a_color;\n";
  if (texCoord) s += "  v_texCoord = a_texCoord;\n";
  return s + "}\n";
}

const char* kFragPositionTextureColor = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D SG_Texture0;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(SG_Texture0, v_texCoord);
}
)";

// The test looks at the texture's alpha before tinting, so fading through the vertex colour does
// not change the cut-out. A texel equal to the threshold goes too: at 0, fully transparent texels
// are dropped.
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

const char* kFragPositionColor = R"(
precision lowp float;
varying vec4 v_fragmentColor;
void main() {
  gl_FragColor = v_fragmentColor;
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

// GL sets uniforms to zero at link, so until u_color is given a value this draws transparent
// black.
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

const char* kFragPositionUColor = R"(
precision lowp float;
uniform vec4 u_color;
void main() {
  gl_FragColor = u_color;
}
)";

// Each program: its key, its fragment shader and the attributes it takes
// besides the position; the vertex shader follows from those.
struct ProgramRecipe {
  const char* key;
  const char* fragment;
  // These must cover every varying the fragment shader reads, since the vertex shader declares
  // only what they ask for.
  bool color, texCoord;
};

const ProgramRecipe kPrograms[] = {
    {kSGShader_PositionTextureColor, kFragPositionTextureColor, true, true},
    {kSGShader_PositionTextureColorAlphaTest, kFragPositionTextureColorAlphaTest, true, true},
    {kSGShader_PositionColor, kFragPositionColor, true, false},
    {kSGShader_PositionTexture, kFragPositionTexture, false, true},
    {kSGShader_PositionTexture_uColor, kFragPositionTextureUColor, false, true},
    {kSGShader_PositionTextureA8Color, kFragPositionTextureA8Color, true, true},
    {kSGShader_Position_uColor, kFragPositionUColor, false, false},
};

SGShaderCache* g_cache = nullptr;

SGGLProgram* makeProgram(const ProgramRecipe& recipe) {
  SGGLProgram* program = SGGLProgram::create(vertexSource(recipe.color, recipe.texCoord).c_str(), recipe.fragment);
  if (!program) return nullptr;
  // GL applies attribute locations at link time and fixes uniform locations there, so attributes
  // come before link() and uniforms after it.
  program->addAttribute(kSGAttributeNamePosition, kSGVertexAttrib_Position);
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

// The next getInstance() builds a new cache, so program pointers obtained earlier without a retain
// must not be used after this.
void SGShaderCache::purgeSharedShaderCache() { SG_SAFE_RELEASE_NULL(g_cache); }

SGShaderCache::~SGShaderCache() {
  for (auto& kv : m_programs) kv.second->release();
}

SGGLProgram* SGShaderCache::programForKey(const char* key) const {
  // A null key is caught first because a std::string cannot be built from one. The program
  // returned is not retained for the caller.
  auto it = key ? m_programs.find(key) : m_programs.end();
  if (it == m_programs.end()) {
    SGLog("SGShaderCache: no program for key '%s'", key ? key : "(null)");
    return nullptr;
  }
  return it->second;
}

void SGShaderCache::addProgram(SGGLProgram* program, const char* key) {
  if (!program || !key) return;
  // Retaining before the old entry is released keeps a program alive when it is added again under
  // its own key.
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
    // A program that could not be created is skipped, and programForKey() then logs its key as
    // unknown.
    if (SGGLProgram* program = makeProgram(recipe)) addProgram(program, recipe.key);
  }
}

void SGShaderCache::reloadDefaultShaders() {
  // Programs are reset in place, including those added by addProgram(), so pointers held elsewhere
  // stay valid; loadDefaultShaders() would put new objects in the map instead.
  for (auto& kv : m_programs) kv.second->reset();
  sgGLInvalidateStateCache();
}

}  // namespace stage2d
