/*
 * Loads the game content on first use and answers later calls from that one result, so a failed
 * load is reported again, not retried.
 */
#include "support/TestContent.h"

#include <gtest/gtest.h>

#include <optional>

namespace sw::test {

namespace {

struct Loaded {
  std::optional<GameContent> content;
  std::string error;
};

const Loaded& Load() {
  static const Loaded loaded = [] {
    Loaded l;
    l.content = LoadGameContent(l.error);
    return l;
  }();
  return loaded;
}

}  // namespace

const GameContent* LoadedContent(std::string* error) {
  const Loaded& l = Load();
  if (error) *error = l.error;
  return l.content ? &*l.content : nullptr;
}

const GameContent& Content() {
  std::string error;
  if (const GameContent* content = LoadedContent(&error)) return *content;
  ADD_FAILURE() << "content: " << error;
  // Static because the caller receives a reference that must outlive this call.
  static const GameContent empty;
  return empty;
}

}  // namespace sw::test
