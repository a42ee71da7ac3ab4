// The renderer's tests start as the program does: the game's sprites are registered before the
// first renderer reads the sprite atlas.
#include <gtest/gtest.h>

#include "core/GameSprites.h"

namespace sw::test {
namespace {

class GameSpritesEnvironment : public testing::Environment {
 public:
  void SetUp() override { RegisterGameSprites(); }
};

[[maybe_unused]] testing::Environment* const kGameSprites =
    testing::AddGlobalTestEnvironment(new GameSpritesEnvironment);

}  // namespace
}  // namespace sw::test
