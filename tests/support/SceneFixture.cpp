/*
 * Gives each test its scene and clock and takes them down again. The constructor resets time
 * before making the scene active; the destructor clears the scene while it is still active, then
 * empties the active slot only if this scene holds it. The temporary directory is made on first
 * request.
 */
#include "tests/support/SceneFixture.h"

#include <atomic>
#include <unistd.h>

namespace tipsy::test {

SceneTest::SceneTest() {
    engine::Time::Reset(true);
    engine::Scene::SetActive(&scene);
}

SceneTest::~SceneTest() {
    scene.Clear();
    if (engine::Scene::Active() == &scene) engine::Scene::SetActive(nullptr);
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    }
}

void SceneTest::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) scene.Step(dt);
}

void SceneTest::StepSeconds(float seconds, float dt) {
    // The small slack keeps rounding in the clock from costing an extra frame.
    float start = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() - start < seconds - 1e-6f) scene.Step(dt);
}

const std::filesystem::path& SceneTest::TempDir() {
    if (tempDir.empty()) {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tipsy-") + (info ? info->name() : "test") + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // Parameterised test names contain slashes, which would otherwise create nested
        // directories.
        for (auto& ch : name)
            if (ch == '/') ch = '_';
        tempDir = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(tempDir);
    }
    return tempDir;
}

}  // namespace tipsy::test
