// The place for a project's own effect operations: derive T from GameEffectsImplementationBase<T> and reach
// the scene's instance as T through ImplementationInstance().
#pragma once

#include "engine/core/Ref.h"
#include "framework/effects/GameEffectsBase.h"

namespace Classes::Core::Effects {

template <class T>
class GameEffectsImplementationBase : public GameEffectsBase {
public:
    // The cached instance; otherwise GameEffectsBase::Instance() as T (null when it is of another class),
    // cached.
    static T* ImplementationInstance() {
        if (implementationInstance) return implementationInstance.get();
        implementationInstance = dynamic_cast<T*>(GameEffectsBase::Instance());
        return implementationInstance.get();
    }

private:
    static inline engine::Ref<T> implementationInstance;
};

}  // namespace Classes::Core::Effects
