// A linked GLSL ES 3.00 program. Build failures are logged with the compiler's message and leave
// the program empty, so drawing with it does nothing instead of crashing.
#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace engine {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // The sources start after the version line, which is added with the defines ("#define X\n").
  bool build(const std::string& name, const char* vertexSource, const char* fragmentSource,
             const std::string& defines = "");
  void release();
  bool ready() const { return id_ != 0; }
  GLuint id() const { return id_; }
  // -1 for a uniform the program does not have (setting it is then ignored by GL).
  GLint uniform(const char* name) const;

 private:
  GLuint id_ = 0;
};

}  // namespace engine
