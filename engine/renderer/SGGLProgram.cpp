/*
 * Builds a GL program from two shader sources and sends its uniforms, leaving out values equal to
 * the last ones sent. The expected order is init, addAttribute, link, updateUniforms, then use()
 * before the setters, since glUniform calls act on the program that is current. Those setup steps
 * also record their arguments or the fact that they were asked for. build() replays that record
 * when use() finds no GL program yet, either because no context was current at creation or because
 * reset() dropped the objects.
 */
#include "engine/renderer/SGGLProgram.h"

#include <cstring>

#include "engine/platform/Log.h"
#include "engine/renderer/SGGLStateCache.h"

namespace stage2d {
namespace {

// Without a current context GL's no-op dispatch returns 0 for every object.
bool contextIsCurrent() { return glGetString(GL_VERSION) != nullptr; }

std::string infoLog(GLuint object, bool isProgram) {
  // GL counts the terminating zero in this length, so 1 already means an empty log. A log of "abc"
  // reports 4: four characters are reserved, and the resize below cuts the string back to 3.
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 1) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, &text[0]);
  else glGetShaderInfoLog(object, length, nullptr, &text[0]);
  text.resize(std::strlen(text.c_str()));
  return text;
}

}  // namespace

SGGLProgram* SGGLProgram::create(const char* vertexSource, const char* fragmentSource) {
  SGGLProgram* program = new SGGLProgram();
  if (!program->initWithVertexShaderByteArray(vertexSource, fragmentSource)) {
    // With a current context a compile error ends here, so the caller gets null. Without one,
    // create() succeeds and errors show up only at the first use().
    program->release();
    return nullptr;
  }
  return autoreleased(program);
}

bool SGGLProgram::initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource) {
  if (!vertexSource || !fragmentSource) {
    SGLog("SGGLProgram: missing shader source");
    return false;
  }
  // The sources are copied before the context check because build() needs them later, when the
  // caller's pointers may be gone.
  m_vertexSource = vertexSource;
  m_fragmentSource = fragmentSource;
  if (!contextIsCurrent()) return true;  // built at the first use()
  m_program = glCreateProgram();
  if (!compileShader(&m_vertShader, GL_VERTEX_SHADER, vertexSource) ||
      !compileShader(&m_fragShader, GL_FRAGMENT_SHADER, fragmentSource)) {
    // The objects made so far stay in their members for the destructor to delete. The flag makes
    // link() and build() give up at once instead of trying again.
    m_failed = true;
    return false;
  }
  glAttachShader(m_program, m_vertShader);
  glAttachShader(m_program, m_fragShader);
  return true;
}

SGGLProgram::~SGGLProgram() {
  if (m_vertShader) glDeleteShader(m_vertShader);
  if (m_fragShader) glDeleteShader(m_fragShader);
  // Goes through the state cache so that it forgets the id. GL may give the same number to a later
  // program, which the cache would then take for the current one.
  if (m_program) sgGLDeleteProgram(m_program);
}

bool SGGLProgram::compileShader(GLuint* shader, GLenum type, const char* source) {
  *shader = glCreateShader(type);
  glShaderSource(*shader, 1, &source, nullptr);
  glCompileShader(*shader);
  GLint ok = 0;
  glGetShaderiv(*shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    m_log = infoLog(*shader, false);
    log::printLevel(LogLevel::Error, log::kEngineTag, "SGGLProgram: %s shader does not compile: %s",
                    type == GL_VERTEX_SHADER ? "vertex" : "fragment", m_log.c_str());
  }
  return ok != 0;
}

void SGGLProgram::addAttribute(const char* name, GLuint index) {
  if (!name) return;
  // Recorded even when the binding is made right away, so that a rebuild after reset() can repeat
  // it. A binding takes effect only at the next link, hence the call before link().
  m_attributes.emplace_back(name, index);
  if (m_program) glBindAttribLocation(m_program, index, name);
}

bool SGGLProgram::link() {
  m_linkRequested = true;
  if (m_failed) return false;
  // True here means only that the request was noted. isReady() tells whether a linked program
  // exists.
  if (!m_program) return true;  // pending: linked when built
  glLinkProgram(m_program);
  GLint ok = 0;
  glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
  // The linked program no longer needs the shader objects. Zeroing the members keeps the
  // destructor from deleting them a second time.
  if (m_vertShader) glDeleteShader(m_vertShader);
  if (m_fragShader) glDeleteShader(m_fragShader);
  m_vertShader = m_fragShader = 0;
  if (!ok) {
    m_log = infoLog(m_program, true);
    log::printLevel(LogLevel::Error, log::kEngineTag, "SGGLProgram: link failed: %s", m_log.c_str());
    m_failed = true;
    return false;
  }
  m_linked = true;
  return true;
}

void SGGLProgram::updateUniforms() {
  m_uniformsRequested = true;
  // The request is already noted, so build() calls this again once the program is linked.
  if (!m_linked) return;
  m_uniforms[kSGUniformMVPMatrix] = glGetUniformLocation(m_program, kSGUniformMVPMatrix_s);
  m_uniforms[kSGUniformSampler] = glGetUniformLocation(m_program, kSGUniformSampler_s);
  m_uniforms[kSGUniformAlphaTestValue] = glGetUniformLocation(m_program, kSGUniformAlphaTestValue_s);
  m_uniforms[kSGUniformColor] = glGetUniformLocation(m_program, kSGUniformColor_s);
  if (m_uniforms[kSGUniformSampler] >= 0) {
    // glUniform1i writes to the current program, so this one must be made current first, and it
    // stays current afterwards. The sampler is set to unit 0, the unit sgGLBindTexture2D binds to.
    sgGLUseProgram(m_program);
    setUniformLocationWith1i(m_uniforms[kSGUniformSampler], 0);
  }
}

bool SGGLProgram::build() {
  // A program made before the context existed: replay init, attributes, link, uniforms.
  if (m_failed || !contextIsCurrent()) return false;
  // The list is moved out because addAttribute() appends to m_attributes again. Looping over the
  // member itself would grow it during the loop.
  std::vector<std::pair<std::string, GLuint>> attributes;
  attributes.swap(m_attributes);
  const bool wantLink = m_linkRequested, wantUniforms = m_uniformsRequested;
  if (!initWithVertexShaderByteArray(m_vertexSource.c_str(), m_fragmentSource.c_str())) return false;
  for (auto& a : attributes) addAttribute(a.first.c_str(), a.second);
  if (wantLink && !link()) return false;
  if (wantUniforms) updateUniforms();
  return m_linked;
}

void SGGLProgram::use() {
  if (!m_linked) {
    // Also reached after a failed compile or link, since both leave m_program set. The call then
    // leaves the previously current program in place.
    if (m_program) return;  // made with a context but never linked: nothing usable
    if (!build()) return;
  }
  sgGLUseProgram(m_program);
}

// Sources, attributes and the link and uniform requests are kept, as the next use() rebuilds from
// them. The uniform cache must be emptied because a new program starts with default values, and a
// stale match would suppress the first upload.
void SGGLProgram::reset() {
  // The context that owned the GL objects is gone; never delete them through a new one.
  m_program = m_vertShader = m_fragShader = 0;
  m_linked = false;
  m_failed = false;
  for (GLint& u : m_uniforms) u = -1;
  m_uniformCache.clear();
}

GLint SGGLProgram::getUniformLocationForName(const char* name) const {
  if (!name || !m_linked) return -1;
  return glGetUniformLocation(m_program, name);
}

// Returns true when the caller must send the value, and stores it beforehand. Comparison is by
// byte count and content, so two vec4 values (32 bytes) never match one cached vec4 (16 bytes). A
// location of -1, a uniform the program lacks, is never sent or cached.
bool SGGLProgram::updateUniformCache(GLint location, const void* data, size_t bytes) {
  if (location < 0) return false;
  auto& cached = m_uniformCache[location];
  const auto* p = static_cast<const unsigned char*>(data);
  if (cached.size() == bytes && std::memcmp(cached.data(), p, bytes) == 0) return false;
  cached.assign(p, p + bytes);
  return true;
}

void SGGLProgram::setUniformLocationWith1i(GLint location, GLint i1) {
  if (updateUniformCache(location, &i1, sizeof(i1))) glUniform1i(location, i1);
}

void SGGLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) {
  if (updateUniformCache(location, &f1, sizeof(f1))) glUniform1f(location, f1);
}

void SGGLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) {
  const GLfloat v[2] = {f1, f2};
  if (updateUniformCache(location, v, sizeof(v))) glUniform2f(location, f1, f2);
}

void SGGLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
  const GLfloat v[4] = {f1, f2, f3, f4};
  if (updateUniformCache(location, v, sizeof(v))) glUniform4f(location, f1, f2, f3, f4);
}

void SGGLProgram::setUniformLocationWith4fv(GLint location, const GLfloat* values, unsigned int count) {
  if (values && updateUniformCache(location, values, sizeof(GLfloat) * 4 * count))
    glUniform4fv(location, static_cast<GLsizei>(count), values);
}

void SGGLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrices, unsigned int count) {
  if (matrices && updateUniformCache(location, matrices, sizeof(GLfloat) * 16 * count))
    glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrices);
}

// Call after use(). The matrix is fetched at every call, but the upload is skipped while its 64
// bytes stay the same.
void SGGLProgram::setUniformsForBuiltins() {
  if (!m_linked) return;
  const sgMat4 mvp = sgGLGetMVPMatrix();
  setUniformLocationWithMatrix4fv(m_uniforms[kSGUniformMVPMatrix], mvp.m, 1);
}

void SGGLProgram::setUniformColor(float r, float g, float b, float a) {
  if (m_linked) setUniformLocationWith4f(m_uniforms[kSGUniformColor], r, g, b, a);
}

void SGGLProgram::setUniformAlphaTestValue(float alpha) {
  if (m_linked) setUniformLocationWith1f(m_uniforms[kSGUniformAlphaTestValue], alpha);
}

}  // namespace stage2d
