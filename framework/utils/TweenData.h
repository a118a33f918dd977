// The tween settings that components expose as designer-set fields: an ease and a duration. Where a tween is
// speed-based, the same Time field is read as a speed.
#pragma once

#include "engine/core/FieldTable.h"
#include "engine/tween/Ease.h"

namespace Classes::Core::Utils {

class TweenData {
public:
    engine::Ease Ease = engine::Ease::Linear;
    float Time = 0.2f;  // seconds (or units per second for speed-based tweens)

    TweenData() = default;
    TweenData(float time, engine::Ease ease) : Ease(ease), Time(time) {}
    // Polymorphic so that TweenExtensions::SetData can tell a loopable record behind a plain reference.
    virtual ~TweenData() = default;
    TweenData(const TweenData&) = default;
    TweenData& operator=(const TweenData&) = default;

    static void Describe(engine::FieldTable<TweenData>& t);
};

}  // namespace Classes::Core::Utils
