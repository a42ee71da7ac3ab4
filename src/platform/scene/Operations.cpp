/*
 * Supports calls by name: looks an operation up in its class's table and fits the given argument
 * to the declared type.
 */
#include "platform/scene/Operations.h"

#include "platform/scene/Assert.h"

namespace sw {

const char* ArgTypeName(ArgType t) {
  switch (t) {
    case ArgType::None: return "none";
    case ArgType::Int: return "int";
    case ArgType::Float: return "float";
    case ArgType::Bool: return "bool";
    case ArgType::String: return "string";
  }
  return "?";
}

bool ConvertArg(const OpArg& in, ArgType want, OpArg& out) {
  ArgType have = ArgTypeOf(in);
  if (have == want) {
    out = in;
    return true;
  }
  // An int 3 becomes 3.0f; on any other mismatch out is left untouched.
  if (have == ArgType::Int && want == ArgType::Float) {
    out = static_cast<float>(std::get<int32_t>(in));
    return true;
  }
  return false;
}

// The pointer leads into the operations vector, so it holds only while that vector is unchanged.
const OperationInfo* TypeInfo::Find(std::string_view op) const {
  for (const auto& o : operations)
    if (o.name == op) return &o;
  return nullptr;
}

void DuplicateOperation(const std::string& name) {
  SW_FAIL("operation declared twice: " + name);
}

}  // namespace sw
