// Applies a designer-set tween record to a tween: its ease, and for a loopable record its loops. The duration
// is not touched; it was given when the tween was made, normally from the record's Time.
#pragma once

#include <concepts>
#include <type_traits>

#include "engine/tween/TweenControls.h"
#include "framework/utils/LoopableTweenData.h"
#include "framework/utils/TweenData.h"

namespace Classes::Core::Extensions {

// Works on tweens and sequences, on a kept handle or on the one a factory just returned:
//   moveTween = SetData(TweenTransform::LocalMove(t, target, data.Time), data).OnComplete(done);
template <class Handle>
requires std::derived_from<std::remove_cvref_t<Handle>, engine::TweenControls<std::remove_cvref_t<Handle>>>
    std::remove_cvref_t<Handle> SetData(Handle&& tween, const Utils::TweenData& data) {
    std::remove_cvref_t<Handle> handle = tween;
    handle.SetEase(data.Ease);
    if (const auto* loopable = dynamic_cast<const Utils::LoopableTweenData*>(&data)) {
        handle.SetLoops(loopable->Loops, loopable->LoopType);
    }
    return handle;
}

}  // namespace Classes::Core::Extensions
