#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform* Component::transform() const { return owner->transform(); }

const std::string& Component::name() const { return owner->name(); }

bool Component::isActiveAndEnabled() const {
    if (!owner || !owner->activeInHierarchy()) return false;
    if (IsBehaviour()) return static_cast<const Behaviour*>(this)->enabled();
    return true;
}

void Behaviour::setEnabled(bool value) {
    if (enabledFlag == value) return;
    enabledFlag = value;
    Scene* s = gameObject() ? gameObject()->scene() : nullptr;
    if (!s || !s->RunsLifecycle() || !gameObject()->activeInHierarchy()) return;
    if (value) s->Enable(this);
    else s->Disable(this);
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    Scene* s = gameObject() ? gameObject()->scene() : nullptr;
    if (!s || !s->RunsLifecycle()) return 0;
    return s->StartRoutine(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineId id) {
    if (Scene* s = gameObject()->scene()) s->StopRoutine(id);
}

void Behaviour::StopAllRoutines() {
    if (Scene* s = gameObject()->scene()) s->StopRoutines(this);
}

}  // namespace engine
