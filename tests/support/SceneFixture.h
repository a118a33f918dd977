// Shared fixture: a fresh live scene on the virtual clock, a log capture, and one-line frame stepping.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace tipsy::test {

class SceneTest : public ::testing::Test {
protected:
    SceneTest();
    ~SceneTest() override;

    // Steps whole frames of dt seconds on the virtual clock.
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    // Steps frames of dt until at least `seconds` have passed.
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    // A temporary directory of this test, removed afterwards.
    const std::filesystem::path& TempDir();

    engine::Scene scene;
    engine::LogCapture log;

private:
    std::filesystem::path tempDir;
};

// Collects lifecycle and callback names in order, for assertions on order.
struct CallRecorder {
    std::vector<std::string> Calls;
    void Add(std::string s) { Calls.push_back(std::move(s)); }
    void Clear() { Calls.clear(); }
};

}  // namespace tipsy::test
