// The camera controller on a camera object, following a bare walker object, with a PlayerHost whose game
// state the test steers and a CameraHost whose blinker hooks record what they were asked. Fields can be set
// before the controller wakes (the camera object starts inactive until Wake); the remote-tuned ones after it,
// since the bundled remote values reach the controller as it wakes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/GameState.h"
#include "game/camera/CameraController.h"
#include "game/camera/CameraHost.h"
#include "game/characters/PlayerHost.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {

class CameraTest : public SceneTest {
protected:
    CameraTest();
    ~CameraTest() override;

    void Wake();
    // Fills the blinker hooks; each call is recorded ("blink 0.25", "fade in 0.30", "fade out 0.60") and its
    // callbacks are kept for the test to run.
    void AddBlinker();

    engine::GameObject* walker = nullptr;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;
    Classes::Impl::Cameras::CameraController* controller = nullptr;
    Classes::Impl::Characters::PlayerHost* playerHost = nullptr;
    Classes::Impl::GameState state = Classes::Impl::GameState::Gameplay;
    CallRecorder calls;
    std::vector<std::function<void()>> pendingBlinkIns, pendingFades;
};

}  // namespace tipsy::test
