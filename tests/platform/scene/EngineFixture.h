// A headless engine on an in-memory store and the headless services, stepped at 60 frames per
// second.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/store/SaveStore.h"
#include "support/EngineServices.h"

namespace sw::test {

struct TestEngine {
  std::unique_ptr<SaveStore> store = SaveStore::OpenInMemory();
  EngineServices services;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> events;  // JSON lines from the log

  TestEngine() {
    engine = services.MakeEngine(*store);
    engine->log().SetSink([this](std::string_view line) { events.emplace_back(line); });
  }
  Engine& operator*() { return *engine; }
  Engine* operator->() { return engine.get(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
};

}  // namespace sw::test
