/*
 * Compiles a vertex and a fragment shader from strings and links them into one GL program. build()
 * releases the previous program first, so a failed rebuild leaves id_ at 0 instead of keeping the
 * old one. The shader objects are only needed until the link and are deleted on every path, and
 * errors reach the log with the driver's own text.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  // The reported length counts the terminating null and is 0 without a log, so the buffer keeps at
  // least one zero byte and the result is then an empty string.
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint compile(const std::string& name, GLenum stage, const std::string& defines,
               const char* body) {
  // The version directive must come first in GLSL ES, so the defines follow it; each needs its own
  // newline or it would run into the body.
  const std::string source = "#version 300 es\n" + defines + body;
  const char* text = source.c_str();
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Log::error("Shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + infoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  release();
}

bool GlProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      const std::string& defines) {
  release();
  const GLuint vs = compile(name, GL_VERTEX_SHADER, defines, vertexSource);
  // Compiled even when the vertex stage failed, so one build logs the errors of both.
  const GLuint fs = compile(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    Log::error("Shader " + name + " does not link: " + infoLog(program, true));
    glDeleteProgram(program);
    return false;
  }
  id_ = program;
  return true;
}

void GlProgram::release() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
}

GLint GlProgram::uniform(const char* name) const {
  return id_ ? glGetUniformLocation(id_, name) : -1;
}

}  // namespace engine
