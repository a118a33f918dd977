// Tween settings with loops: the ease and duration of TweenData plus how many times and how the tween
// repeats. A new record does not loop (0 loops) and would go back and forth (yoyo) if it did.
#pragma once

#include "engine/tween/LoopType.h"
#include "framework/utils/TweenData.h"

namespace Classes::Core::Utils {

class LoopableTweenData : public TweenData {
public:
    int Loops = 0;  // the tween's loop count; -1 loops for ever
    engine::LoopType LoopType = engine::LoopType::Yoyo;

    LoopableTweenData() = default;
    LoopableTweenData(float time, engine::Ease ease) : TweenData(time, ease) {}
    LoopableTweenData(float time, engine::Ease ease, int loops, engine::LoopType loopType)
        : TweenData(time, ease), Loops(loops), LoopType(loopType) {}

    static void Describe(engine::FieldTable<LoopableTweenData>& t);
};

}  // namespace Classes::Core::Utils
