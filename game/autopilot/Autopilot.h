// Plays a level as a thumb on the on-screen joystick would: while the player is in play it holds the
// joystick pointing a little ahead along the chain of chunk connections towards the finish mark, and lets go
// when the play stops. It touches nothing of the player but the joystick, so he walks by his own root motion
// and sways as he always does; the thumb corrects him as it sees him drift. Skill says how well it plays:
// a skilled thumb looks ahead, steers round obstacles and passers-by and aims straight; an unskilled one
// reacts late, aims loosely and walks into what stands in the way. A touch, key or stick of a real player
// takes over until he has let go for a moment. Sits on any object of a scene with a player and a joystick.
#pragma once

#include <memory>
#include <random>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {
class Joystick;
}

namespace Classes::Impl::Levels {
class Chunk;
class Level;
}  // namespace Classes::Impl::Levels

namespace Classes::Impl::Autopilot {

class Thumb;

class Autopilot : public engine::Behaviour {
public:
    float Skill = 1;          // 0..1: 1 plays well, 0 badly
    float LookAhead = 1.8f;   // world units along the path to the point aimed at
    float ThumbReach = 0.8f;  // how far the thumb drags, in joystick base radii
    engine::Vector2 ThumbPress{0.5f, 0.22f};  // where the thumb presses, as fractions of the screen
    int PointerId = 11;                       // the touch it plays with
    int Seed = 1;                             // of its own aim errors; the game's generator stays untouched
    float YieldTime = 2;                      // seconds after the player's last input before it steers again
    // In the main menu, touch the joystick after MainMenuWait seconds: the first touch that starts the level.
    bool TapsMainMenu = false;
    float MainMenuWait = 0.8f;
    engine::Ref<engine::Joystick> Joystick;   // the scene's joystick when left empty

    static void Describe(engine::FieldTable<Autopilot>& t);

    Autopilot();
    ~Autopilot() override;

    // The points it walks through, on the ground plane, from the chunk the player is on to the finish mark.
    const std::vector<engine::Vector3>& Path() const { return path; }
    // The heading it holds the joystick at; NaN while the thumb is up.
    float SteeredHeading() const { return steeredHeading; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Plan(Levels::Level* level, int fromChunk);
    engine::Vector3 AimPoint(engine::Vector3 at) const;
    // The heading nearest to `heading` whose way ahead is free of obstacles and stays over a floor.
    float AroundObstacles(engine::Vector3 at, float heading) const;
    bool PlayerTouches() const;
    void LetGo();

    std::unique_ptr<Thumb> thumb;
    std::vector<engine::Vector3> path;
    engine::Ref<Levels::Chunk> plannedFrom;
    engine::Vector3 plannedAt;
    std::mt19937 random;
    float aimError = 0;        // degrees, drifting towards aimErrorGoal
    float aimErrorGoal = 0;
    float aimErrorLeft = 0;    // seconds until a new goal
    float reactionLeft = 0;    // seconds until the thumb moves again
    float heldHeading = 0;
    float steeredHeading;
    float yieldLeft = 0;
    float inMainMenu = 0;  // seconds
};

}  // namespace Classes::Impl::Autopilot
