// Authoring aid for the player's two body models: gives every skinned renderer under BonesDestination the
// skeleton binding (bones and root bone) of its counterpart under BonesSource, the counterpart being the
// object whose name is the renderer's object name with "male" replaced by "female".
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Ref.h"

namespace Classes::Impl::Characters {

class BonesRetarget : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> BonesSource;
    engine::Ref<engine::GameObject> BonesDestination;

    static void Describe(engine::FieldTable<BonesRetarget>& t);

    // Inactive objects on both sides take part. Returns how many renderers were rebound.
    int Retarget();
};

}  // namespace Classes::Impl::Characters
