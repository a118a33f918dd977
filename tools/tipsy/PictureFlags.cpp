/*
 * Registers the picture options on the command line and later turns those that were given into a
 * stored setting, scene hooks or an open panel. A negative number means an option was not given,
 * so a strength or a wipe of 0 still takes effect. The wipe and the death act through hooks while
 * frames run, so both have to be added before the driver starts.
 */
#include "tools/tipsy/PictureFlags.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/debugui/DebugUi.h"
#include "engine/render/CircleWipeEffect.h"
#include "framework/effects/ComfortSettings.h"
#include "game/camera/CameraController.h"
#include "game/characters/Player.h"

namespace tipsy {

using Classes::Impl::Cameras::CameraController;
using Classes::Impl::Characters::Player;

void AddPictureFlags(CLI::App& app, PictureFlags& flags) {
    app.add_option(
           "--drunk-strength", flags.drunkStrength,
           "Store the comfort setting for the drunk picture and the camera shakes, in percent (100 as "
           "designed, 0 steady)")
        ->check(CLI::Range(0, 100));
    app.add_option("--wipe", flags.wipe,
                   "Hold the camera's screen-transition wipe at this cutoff, from 0 (open) to 1 (covered)")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--death-at", flags.deathAt,
                   "At this frame the player (when the scene has one) falls dead as a ragdoll and the camera "
                   "plays its death effect, ending in the grey picture")
        ->check(CLI::PositiveNumber);
    app.add_flag("--debug-panel", flags.debugPanel,
                 "Open the testers' debug options panel from the first frame (F1 or ` opens it by hand)");
}

namespace {

void HoldWipe(float cutoff, engine::Scene& scene) {
    auto* camera = scene.FindObjectOfType<CameraController>();
    auto* wipe = camera ? camera->GetComponent<engine::CircleWipeEffect>() : nullptr;
    if (!wipe) {
        engine::Log::Warning("tipsy: --wipe needs a game camera with a wipe, such as in scenes/levels.json");
        return;
    }
    // The hook outlives this function, so it holds a reference that it tests each frame and does
    // nothing once that tests empty.
    engine::Ref<engine::CircleWipeEffect> held(wipe);
    // Just before the frame is drawn, whatever the camera's own transitions did with it.
    scene.AddHook(
        engine::ScenePhase::AfterLateUpdate,
        [held, cutoff] {
            if (!held) return;
            held->setEnabled(true);
            held->Cutoff = cutoff;
        },
        -1);
}

void DieAt(int frame, engine::Scene& scene) {
    // Shared so that the count survives this function. It starts when the hook is added: with
    // frame 3 the third end of frame triggers the death, and the equality test keeps later frames
    // from repeating it.
    auto count = std::make_shared<int>(0);
    scene.AddHook(engine::ScenePhase::EndOfFrame, [count, frame, &scene] {
        if (++*count != frame) return;
        // Player and camera are looked up when the frame comes, not at start-up, so objects
        // created in between are found. Without a player the camera effect still plays.
        if (Player* player = scene.FindObjectOfType<Player>())
            player->StartDeath(Player::DeathReason::CollisionWithObstacle,
                               player->ObstacleCollisionRagdollImpulse, nullptr);
        if (auto* camera = scene.FindObjectOfType<CameraController>())
            camera->StartDeathFX(nullptr);
        else
            engine::Log::Warning("tipsy: --death-at finds no game camera for the death effect");
    });
}

}  // namespace

void ApplyPictureFlags(const PictureFlags& flags, engine::Scene& scene) {
    if (flags.drunkStrength >= 0)
        Classes::Core::Effects::ComfortSettings::SetDrunkStrength(flags.drunkStrength);
    if (flags.wipe >= 0) HoldWipe(flags.wipe, scene);
    if (flags.deathAt > 0) DieAt(flags.deathAt, scene);
    if (flags.debugPanel) {
        if (engine::DebugUi::HasPanel())
            engine::DebugUi::SetOpen(true);
        else
            engine::Log::Warning(
                "tipsy: --debug-panel: this build has no debug panel (TIPSY_DEBUG_PANEL=OFF)");
    }
}

}  // namespace tipsy
