/*
 * Builds the scene that the camera tests share and stands in for the game around the camera. The
 * player host reads the test's state member at each call, so assigning to it is enough to change
 * the game state. The blinker hooks write down each request and keep its callback without running
 * it, so a blink or fade finishes only when a test says so.
 */
#include "tests/game/camera/CameraFixture.h"

#include <cstdio>

#include "engine/core/Transform.h"
#include "framework/effects/ComfortSettings.h"

namespace tipsy::test {

using Classes::Impl::Cameras::BlinkInfo;
using Classes::Impl::Cameras::CameraController;
using Classes::Impl::Cameras::CameraHost;

namespace {

// Two fixed decimals keep the recorded text stable: 0.6f / 2 becomes "0.30".
std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", s);
    return text;
}

}  // namespace

CameraTest::CameraTest() {
    playerHost = scene.CreateGameObject("PlayerHost")->AddComponent<Classes::Impl::Characters::PlayerHost>();
    playerHost->CurrentState = [this] { return state; };
    walker = scene.CreateGameObject("Walker");
    walker->transform()->setPosition({2, 11.5f, 3});
    cameraObject = scene.CreateGameObject("Camera");
    // Done before the components are added, so the controller does not wake until the test has set
    // its fields.
    cameraObject->SetActive(false);
    cameraObject->transform()->setPosition({0, 30, -10});
    camera = cameraObject->AddComponent<engine::Camera>();
    camera->FieldOfView = 32;
    controller = cameraObject->AddComponent<CameraController>();
    controller->FollowTarget = walker;
}

CameraTest::~CameraTest() {
    // The strength is a static setting that outlives the scene, so a test that lowered it would
    // weaken the shake in later ones.
    Classes::Core::Effects::ComfortSettings::SetDrunkStrength(100);
}

void CameraTest::Wake() {
    cameraObject->SetActive(true);
}

void CameraTest::AddBlinker() {
    CameraHost* host = scene.CreateGameObject("Blinker")->AddComponent<CameraHost>();
    host->StartBlink = [this](const BlinkInfo& info, std::function<void()> in, std::function<void()> out) {
        calls.Add("blink " + Seconds(info.InTime));
        pendingBlinkIns.push_back(in);
        EXPECT_FALSE(out) << "the camera waits on no blink's end";
    };
    host->FadeIn = [this](float time, engine::Ease, engine::Color colour, std::function<void()> done) {
        calls.Add("fade in " + Seconds(time) + (colour == engine::Color::black() ? " black" : " other"));
        pendingFades.push_back(done);
    };
    host->FadeOut = [this](float time, engine::Ease, engine::Color colour, std::function<void()> done) {
        calls.Add("fade out " + Seconds(time) + (colour == engine::Color::black() ? " black" : " other"));
        pendingFades.push_back(done);
    };
}

}  // namespace tipsy::test
