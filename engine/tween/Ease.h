// The standard ease curves of tweens (Penner's formulas, plus the flash family) and the names designers pick
// them by in templates. Tweens and the tween records that components expose both use this enumeration.
#pragma once

#include "engine/core/FieldTable.h"

namespace engine {

enum class Ease {
    Unset,  // the tween's default ease (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// What Unset stands for, as in the common tween libraries.
inline constexpr Ease DefaultEase = Ease::OutQuad;
// Back eases overshoot by this much unless told otherwise (10 % past the end for OutBack).
inline constexpr float DefaultBackOvershoot = 1.70158f;
// Flash eases flash this many times unless told otherwise; an odd count ends on the end value.
inline constexpr float DefaultFlashCount = 3.0f;

// The eased fraction for t in [0, 1] (0 at t = 0 and 1 at t = 1 for all but the flash eases with an even
// count, which end where they began). Elastic and back eases leave [0, 1] on the way.
float EvaluateEase(Ease ease, float t);
// With the ease's parameters: for back eases the overshoot; for elastic eases the amplitude (below 1 reads as
// 1) and the period (0: 0.3 for in/out and 0.45 for in-out); for flash eases the number of flashes and a
// weight in
// [-1, 1] (0: every flash full, above 0: the flashes fade towards the end value, below 0: they grow from the
// start).
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period);

}  // namespace engine

TIPSY_ENUM_NAMES(engine::Ease, {engine::Ease::Unset, "Unset"}, {engine::Ease::Linear, "Linear"},
                 {engine::Ease::InSine, "InSine"}, {engine::Ease::OutSine, "OutSine"},
                 {engine::Ease::InOutSine, "InOutSine"}, {engine::Ease::InQuad, "InQuad"},
                 {engine::Ease::OutQuad, "OutQuad"}, {engine::Ease::InOutQuad, "InOutQuad"},
                 {engine::Ease::InCubic, "InCubic"}, {engine::Ease::OutCubic, "OutCubic"},
                 {engine::Ease::InOutCubic, "InOutCubic"}, {engine::Ease::InQuart, "InQuart"},
                 {engine::Ease::OutQuart, "OutQuart"}, {engine::Ease::InOutQuart, "InOutQuart"},
                 {engine::Ease::InQuint, "InQuint"}, {engine::Ease::OutQuint, "OutQuint"},
                 {engine::Ease::InOutQuint, "InOutQuint"}, {engine::Ease::InExpo, "InExpo"},
                 {engine::Ease::OutExpo, "OutExpo"}, {engine::Ease::InOutExpo, "InOutExpo"},
                 {engine::Ease::InCirc, "InCirc"}, {engine::Ease::OutCirc, "OutCirc"},
                 {engine::Ease::InOutCirc, "InOutCirc"}, {engine::Ease::InElastic, "InElastic"},
                 {engine::Ease::OutElastic, "OutElastic"}, {engine::Ease::InOutElastic, "InOutElastic"},
                 {engine::Ease::InBack, "InBack"}, {engine::Ease::OutBack, "OutBack"},
                 {engine::Ease::InOutBack, "InOutBack"}, {engine::Ease::InBounce, "InBounce"},
                 {engine::Ease::OutBounce, "OutBounce"}, {engine::Ease::InOutBounce, "InOutBounce"},
                 {engine::Ease::Flash, "Flash"}, {engine::Ease::InFlash, "InFlash"},
                 {engine::Ease::OutFlash, "OutFlash"}, {engine::Ease::InOutFlash, "InOutFlash"});
