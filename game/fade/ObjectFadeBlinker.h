// Makes an object flash transparent a number of times: every "Standard" material under it is switched to
// alpha blending, blinks down to a minimum alpha and back, and is restored when its blinks are over.
#pragma once

#include "engine/core/FieldTable.h"
#include "engine/tween/Sequence.h"
#include "framework/utils/TweenData.h"

namespace engine {
class GameObject;
}

namespace Classes::Impl::Fade {

class ObjectFadeBlinker {
public:
    class ObjectFadeBlinkInfo {
    public:
        Core::Utils::TweenData FadeInTween;   // one blink: its duration (seconds) and ease
        Core::Utils::TweenData FadeOutTween;  // kept with the record; the blink uses FadeInTween only
        float MinAlpha = 0;                   // alpha at the bottom of each blink
        int BlinksAmount = 0;                 // number of blinks

        static void Describe(engine::FieldTable<ObjectFadeBlinkInfo>& t);
    };

    // Blinks every standard material of obj and its active children; the whole blink lasts
    // BlinksAmount × FadeInTween.Time. Returns the sequence that holds the blinks.
    static engine::Sequence StartOn(engine::GameObject* obj, const ObjectFadeBlinkInfo& info);
};

}  // namespace Classes::Impl::Fade
