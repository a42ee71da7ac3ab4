/*
 * Builds GL programs from GLSL text. UiPass puts the ShaderHeader text in front of both stage
 * sources, then LinkProgram compiles each through Compile and links them. An id of 0 means some
 * step failed, with the reason in `error` and the objects made so far deleted; otherwise the
 * caller owns the program.
 */
#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "platform/render/gl/GlShader.h"

namespace sw {

namespace {

GLuint Compile(GLenum stage, const std::string& source, const char* name, std::string& error) {
  GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // A longer log is cut to 2047 characters plus the terminating zero.
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("the ") + name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
            " shader does not compile: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::string ShaderHeader(GlApi api) {
  return api == GlApi::Gles30 ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                              : "#version 330 core\n";
}

unsigned LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* name,
                     std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // While attached, the shaders are only marked for deletion; GL frees them along with the
  // program, so neither exit below has to.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("the ") + name + " shaders do not link: " + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace sw
