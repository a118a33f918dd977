/*
 * Plays one walk variant and decides when it gives way to another. Each entry looks up the speed
 * afresh and draws a loop target; the frame updates then wait until the animation has run past
 * that target and fire at most one finish trigger per visit.
 */
#include "game/characters/PlayerWalkAnimatorState.h"

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviourRegistry.h"
#include "engine/core/Random.h"
#include "framework/config/XConfig.h"
#include "framework/random/ListRandomExtensions.h"

namespace Classes::Impl::Characters {

namespace {
const char* const kSpeedParameter = "WalkAnimationSpeed";
const char* const kRemoteKeyPrefix = "p_wlkanim_";
}  // namespace

void PlayerWalkAnimatorState::Describe(engine::FieldTable<PlayerWalkAnimatorState>& t) {
    t.Field("Index", &PlayerWalkAnimatorState::Index);
    t.Field("Speed", &PlayerWalkAnimatorState::Speed);
    t.Field("LoopsMin", &PlayerWalkAnimatorState::LoopsMin);
    t.Field("LoopsMax", &PlayerWalkAnimatorState::LoopsMax);
    t.Field("LoopCheckNormalizedTime", &PlayerWalkAnimatorState::LoopCheckNormalizedTime);
    t.Field("FinishTriggers", &PlayerWalkAnimatorState::FinishTriggers);
}

float PlayerWalkAnimatorState::ResolveSpeed() const {
    // Never brings XConfig into being from inside an animation callback: no remote set-up, no remote speed.
    if (!Core::SingletonBehaviour<Core::Config::XConfig>::IsExist()) return Speed;
    const auto& provider = Core::Config::XConfig::Instance()->AnalyticsProvider();
    // A provider not ready yet leaves the local speed in place; the next entry asks again.
    if (!provider || !provider->IsReady()) return Speed;
    return provider->GetFloat(kRemoteKeyPrefix + std::to_string(Index), Speed);
}

void PlayerWalkAnimatorState::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&,
                                           int) {
    animator.SetFloat(kSpeedParameter, ResolveSpeed());
    // Bounds given the wrong way round still draw from between them.
    const int low = std::min(LoopsMin, LoopsMax), high = std::max(LoopsMin, LoopsMax);
    // The draw excludes its upper bound, hence the + 1: bounds 1 and 3 give 1, 2 or 3.
    currentTargetLoops = engine::Random::Range(low, high + 1);
    isTriggered = false;
}

void PlayerWalkAnimatorState::OnStateUpdate(engine::Animator& animator,
                                            const engine::AnimatorStateInfo& stateInfo, int) {
    // The whole part of NormalizedTime counts finished loops: with a target of 2 and a check time
    // of 0.8, the hand-over waits until 2.8 is passed.
    if (isTriggered ||
        stateInfo.NormalizedTime <= LoopCheckNormalizedTime + static_cast<float>(currentTargetLoops))
        return;
    // A walk already fading out (into Idle, say) hands over nothing: the trigger would wait and start a walk
    // once he stands.
    if (animator.IsInTransition() && animator.GetCurrentAnimatorStateInfo().NameHash == stateInfo.NameHash)
        return;
    // Set before the triggers are looked at, so an empty list or an empty pick also ends the
    // checks for this visit.
    isTriggered = true;
    if (FinishTriggers.empty()) return;
    const std::string trigger = Core::ListRandomExtensions::NonRecurringRandom(Triggers());
    if (!trigger.empty()) animator.SetTrigger(trigger);
}

const std::shared_ptr<std::vector<std::string>>& PlayerWalkAnimatorState::Triggers() {
    // The same list object is kept while the contents match, since the choice's memory goes with
    // it.
    if (!triggers || *triggers != FinishTriggers)
        triggers = std::make_shared<std::vector<std::string>>(FinishTriggers);
    return triggers;
}

}  // namespace Classes::Impl::Characters

TIPSY_STATE_BEHAVIOUR(Classes::Impl::Characters::PlayerWalkAnimatorState);
