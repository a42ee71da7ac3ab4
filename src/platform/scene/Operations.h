// Operations that buttons, delayed calls, tweens and the console call by name. Each component
// class declares its table once (DeclareOperations); a scene's bindings are resolved against
// it when the scene is built, so a misspelt name fails the build of the scene, not a button
// press during play.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace sw {

class Component;

enum class ArgType : uint8_t { None, Int, Float, Bool, String };

using OpArg = std::variant<std::monostate, int32_t, float, bool, std::string>;

const char* ArgTypeName(ArgType t);
inline ArgType ArgTypeOf(const OpArg& a) { return static_cast<ArgType>(a.index()); }
// An int given where a float is expected is widened; any other mismatch fails.
bool ConvertArg(const OpArg& in, ArgType want, OpArg& out);

struct OperationInfo {
  std::string name;
  ArgType argType = ArgType::None;
  std::function<void(Component&, const OpArg&)> call;
};

template <class T>
class OperationTable {
 public:
  explicit OperationTable(std::vector<OperationInfo>& out) : out_(out) {}
  void Add(std::string name, void (T::*fn)()) {
    Push(std::move(name), ArgType::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
  }
  void Add(std::string name, void (T::*fn)(int)) {
    Push(std::move(name), ArgType::Int,
         [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<int32_t>(a)); });
  }
  void Add(std::string name, void (T::*fn)(float)) {
    Push(std::move(name), ArgType::Float,
         [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); });
  }
  void Add(std::string name, void (T::*fn)(bool)) {
    Push(std::move(name), ArgType::Bool,
         [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<bool>(a)); });
  }
  void Add(std::string name, void (T::*fn)(std::string)) {
    Push(std::move(name), ArgType::String,
         [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
  }
  void Add(std::string name, void (T::*fn)(const std::string&)) {
    Push(std::move(name), ArgType::String,
         [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); });
  }

 private:
  void Push(std::string name, ArgType t, std::function<void(Component&, const OpArg&)> f);
  std::vector<OperationInfo>& out_;
};

// What the engine knows of a component class: its name, its operations and, for classes that
// publish one, the live `instance`.
struct TypeInfo {
  std::string name;
  std::vector<OperationInfo> operations;
  Component* (*instance)() = nullptr;
  // Whether the class (or a base between it and Component) has its own FixedUpdate, Update,
  // LateUpdate: the frame calls only those that do.
  bool hasFixedUpdate = true;
  bool hasUpdate = true;
  bool hasLateUpdate = true;

  const OperationInfo* Find(std::string_view op) const;

  template <class T>
  static TypeInfo Build(const char* name) {
    TypeInfo info;
    info.name = name;
    OperationTable<T> table(info.operations);
    if constexpr (requires { T::DeclareOperations(table); }) T::DeclareOperations(table);
    if constexpr (requires { T::instance; }) {
      info.instance = []() -> Component* { return T::instance; };
    }
    // A class that does not declare the phase names Component's own (empty) one.
    using Phase = void (Component::*)();
    info.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), Phase>;
    info.hasUpdate = !std::is_same_v<decltype(&T::Update), Phase>;
    info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), Phase>;
    return info;
  }
};

void DuplicateOperation(const std::string& name);  // programmer's mistake: aborts with a message

template <class T>
void OperationTable<T>::Push(std::string name, ArgType t, std::function<void(Component&, const OpArg&)> f) {
  for (const auto& op : out_)
    if (op.name == name) DuplicateOperation(name);
  out_.push_back(OperationInfo{std::move(name), t, std::move(f)});
}

}  // namespace sw

// Put inside every component class. Gives the class its TypeInfo and its copy for templates.
#define SW_COMPONENT(Class)                                                                    \
 public:                                                                                       \
  static const ::sw::TypeInfo& StaticType() {                                                  \
    static const ::sw::TypeInfo info = ::sw::TypeInfo::Build<Class>(#Class);                   \
    return info;                                                                               \
  }                                                                                            \
  const ::sw::TypeInfo& Type() const override { return StaticType(); }                         \
  std::unique_ptr<::sw::Component> Clone() const override { return std::make_unique<Class>(*this); } \
                                                                                               \
 private:
