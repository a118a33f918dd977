// The scene's list of effects, so that an effect (or any code) can reach another by its class. The list is
// taken when a GameEffectsBase is created, from the effects on active objects at that moment; a later one
// replaces it, and effects added afterwards are not in it.
#pragma once

#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "framework/effects/GameEffect.h"
#include "framework/flow/SingletonBehaviour.h"

namespace Classes::Core::Effects {

class GameEffectsBase : public SingletonBehaviour<GameEffectsBase> {
public:
    static void Describe(engine::FieldTable<GameEffectsBase>&) {}

    // Empty until a GameEffectsBase is created. Destroyed effects read as absent.
    static std::vector<engine::Ref<GameEffect>>& Effects() { return effects; }
    static void SetEffects(std::vector<engine::Ref<GameEffect>> list) { effects = std::move(list); }

    // The first listed effect whose class is exactly T (a subclass of T does not match), or null.
    template <class T>
    static T* GetEffectInstanceInInstance() {
        for (const engine::Ref<GameEffect>& e : effects)
            if (e && typeid(*e.get()) == typeid(T)) return static_cast<T*>(e.get());
        return nullptr;
    }

    void Awake() override;

private:
    static inline std::vector<engine::Ref<GameEffect>> effects;
};

}  // namespace Classes::Core::Effects
