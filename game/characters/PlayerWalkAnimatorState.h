// A behaviour on each walk state of the player's animation state machine: the walk plays at its own speed
// (tunable remotely per variant) and, after a few loops drawn on entry, hands over to another walk variant
// through one of its finish triggers, so the drunk walk never settles into one gait.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/FieldTable.h"

namespace Classes::Impl::Characters {

class PlayerWalkAnimatorState : public engine::StateMachineBehaviour {
public:
    int Index = 0;       // number of this walk variant, in its remote key "p_wlkanim_<Index>"
    float Speed = 1.0f;  // playback speed of this walk variant
    int LoopsMin = 1;    // bounds, both inclusive, of the loops played before the hand-over
    int LoopsMax = 3;
    float LoopCheckNormalizedTime = 0.8f;     // fraction of the last loop at which the hand-over fires
    std::vector<std::string> FinishTriggers;  // trigger names that leave this state
    int currentTargetLoops = 0;               // drawn on entry
    bool isTriggered = false;                 // a finish trigger was fired in this visit

    static void Describe(engine::FieldTable<PlayerWalkAnimatorState>& t);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                      int layerIndex) override;
    void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                       int layerIndex) override;

    // The speed this variant plays at: Speed, or the remote value of its key once remote values are in.
    float ResolveSpeed() const;

private:
    // The finish triggers as one shared list, so the non-recurring choice remembers its picks across visits.
    const std::shared_ptr<std::vector<std::string>>& Triggers();

    std::shared_ptr<std::vector<std::string>> triggers;
};

}  // namespace Classes::Impl::Characters
