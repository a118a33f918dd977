// The coarse state of the game, which many components read to decide whether they act: the game controller
// owns it and moves it along as the screens change.
#pragma once

#include <cstdint>

#include "engine/core/FieldTable.h"

namespace Classes::Impl {

enum class GameState : std::int32_t {
    MainMenu = 0,
    Customization = 1,
    Gameplay = 2,
    Failed = 3,
    Completed = 4
};

}  // namespace Classes::Impl

TIPSY_ENUM_NAMES(Classes::Impl::GameState, {Classes::Impl::GameState::MainMenu, "MainMenu"},
                 {Classes::Impl::GameState::Customization, "Customization"},
                 {Classes::Impl::GameState::Gameplay, "Gameplay"},
                 {Classes::Impl::GameState::Failed, "Failed"},
                 {Classes::Impl::GameState::Completed, "Completed"});
