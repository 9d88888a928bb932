// A test fixture that gives each case a fresh director with a running scene.
#pragma once

#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace enginetest {

constexpr float kFrame = 1.0f / 60;

/// A node (or scene, layer) that counts its destruction: shows when the last reference went.
template <class Base = engine::Node>
struct Counted : Base {
    int* deaths = nullptr;
    ~Counted() override { ++*deaths; }
    static Counted* make(int* deaths) {
        auto* node = new Counted;
        node->init();
        node->deaths = deaths;
        node->autorelease();
        return node;
    }
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
    }
    void TearDown() override { director()->reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) director()->stepFrame(dt);
    }

    engine::Scene* scene = nullptr;
};

}  // namespace enginetest
