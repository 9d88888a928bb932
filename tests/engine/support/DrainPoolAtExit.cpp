// Drains the autorelease pool once every test has run, so objects made by tests that never step
// a frame are freed before the leak checker looks.
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace {

class DrainPool : public ::testing::Environment {
public:
    void TearDown() override {
        for (int round = 0; round < 16 && engine::AutoreleasePool::getInstance().size() > 0; ++round)
            engine::AutoreleasePool::getInstance().clear();
    }
};

const auto* const kDrainPool = ::testing::AddGlobalTestEnvironment(new DrainPool);

}  // namespace
