// Compiling and linking shader programs, shared by the scene and interface passes.
#pragma once

#include <string>

#include "platform/render/gl/GlContext.h"

namespace sw {

// The version line (and default precisions for OpenGL ES) every shader starts with.
std::string ShaderHeader(GlApi api);

// Compiles and links; 0 with `error` naming `name` and quoting the driver's log on failure.
unsigned LinkProgram(const std::string& vertexSource, const std::string& fragmentSource, const char* name,
                     std::string& error);

}  // namespace sw
