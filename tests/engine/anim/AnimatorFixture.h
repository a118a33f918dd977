// Fixture of the animation tests: content files written to a temporary content folder, characters built
// on the humanoid rig with an Animator playing a controller, and angle helpers for reading poses.
#pragma once

#include <fstream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "engine/core/Asset.h"
#include "engine/core/Time.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {

class AnimatorFixture : public SceneTest {
protected:
    void SetUp() override {
        previousRoot = engine::AssetDatabase::ContentRoot();
        engine::AssetDatabase::SetContentRoot(TempDir());
    }
    void TearDown() override {
        engine::Time::setTimeScale(1);
        engine::AssetDatabase::SetContentRoot(previousRoot);
    }

    void Write(const std::string& path, const std::string& text) {
        auto file = TempDir() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // A looping or one-shot clip that turns the Hips about Y from yawFrom to yawTo degrees, linearly over its
    // length, and moves the root at rootVelocity.
    void WriteClip(const std::string& path, float length, bool loop, float yawFrom, float yawTo,
                   engine::Vector3 rootVelocity = {}, engine::Vector3 rootAngularVelocity = {}) {
        engine::Json j = {
            {"length", length},
            {"loop", loop},
            {"rootVelocity", {rootVelocity.x, rootVelocity.y, rootVelocity.z}},
            {"rootAngularVelocity", {rootAngularVelocity.x, rootAngularVelocity.y, rootAngularVelocity.z}},
            {"bones",
             {{"Hips",
               {{"rotation",
                 {{"interpolation", "Linear"}, {"keys", {{0, 0, yawFrom, 0}, {length, 0, yawTo, 0}}}}}}}}}};
        Write(path, j.dump(2));
    }

    // A character on the humanoid rig at the origin, facing +Z, with an Animator playing the controller.
    engine::Animator* MakeCharacter(const std::string& controllerPath, const std::string& name = "Walker") {
        engine::GameObject* go = scene.CreateGameObject(name);
        engine::HumanoidRig::Build(scene, go->transform());
        auto* animator = go->AddComponent<engine::Animator>();
        animator->Controller.Path = controllerPath;
        animator->Controller.Target = engine::AssetDatabase::Load<engine::AnimatorController>(controllerPath);
        EXPECT_TRUE(animator->Controller) << "controller " << controllerPath << " did not load";
        return animator;
    }

    // A bone anywhere under the character.
    static engine::Transform* Bone(engine::Animator* a, std::string_view name) {
        return Search(a->transform(), name);
    }
    // The Hips' local yaw in degrees, in (-180, 180].
    static float HipsYaw(engine::Animator* a) {
        float y = a->transform()->Find("Hips")->localEulerAngles().y;
        return y > 180 ? y - 360 : y;
    }

    // Frames of 1/100 s avoid the rounding of 1/60 in expected times.
    void Run(float seconds, float dt = 0.01f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        Step(frames, dt);
    }

private:
    static engine::Transform* Search(engine::Transform* t, std::string_view name) {
        for (engine::Transform* c : t->Children()) {
            if (c->gameObject()->name() == name) return c;
            if (auto* found = Search(c, name)) return found;
        }
        return nullptr;
    }
    std::filesystem::path previousRoot;
};

}  // namespace tipsy::test
