// How a looping tween repeats: from the start again, back and forth, or continuing from where the last loop
// ended. Tweens and the loopable tween records of components use it.
#pragma once

#include "engine/core/FieldTable.h"

namespace engine {

enum class LoopType {
    Restart,      // each loop jumps back to the start value
    Yoyo,         // every second loop plays backwards
    Incremental,  // each loop adds the change of one loop on top of the last one's end
};

}  // namespace engine

TIPSY_ENUM_NAMES(engine::LoopType, {engine::LoopType::Restart, "Restart"}, {engine::LoopType::Yoyo, "Yoyo"},
                 {engine::LoopType::Incremental, "Incremental"});
