/*
 * Hides an object and switches off its colliders until its chunk is restored. Start finds the
 * renderer, schedules the hide and remembers each collider it disabled; OnChunkRestore undoes
 * exactly that and destroys the component. Without a renderer, Start leaves everything as it is.
 */
#include "game/levels/ObjectFader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/levels/LevelHost.h"
#include "game/levels/ObjectGroupParent.h"

namespace Classes::Impl::Levels {

void ObjectFader::Describe(engine::FieldTable<ObjectFader>& t) {
    t.Field("DisableCollider", &ObjectFader::DisableCollider);
}

void ObjectFader::Start() {
    target = gameObject()->GetComponent<engine::Renderer>();
    if (!target) return;

    LevelHost* host = LevelHost::Find();
    float delay =
        host && host->DeathColorInvertInEndTime ? host->DeathColorInvertInEndTime() : DefaultHideDelay;
    // The lambda holds its own Ref instead of the fader, and tests it because the renderer may be
    // gone when the delay ends.
    pendingHide = Core::GameScheduler::Schedule(delay, [renderer = target] {
        if (renderer) renderer->setEnabled(false);
    });

    if (!DisableCollider) return;
    colliders = {};
    for (engine::Collider* c : gameObject()->GetComponentsInChildren<engine::Collider>()) {
        // Colliders already off are not recorded, so a restore will not switch them on. Those
        // belonging to an NPC keep colliding.
        if (!c->enabled() || ObjectGroupParent::FindNonPlayerCharacter(c->gameObject())) continue;
        c->setEnabled(false);
        colliders.emplace_back(c);
    }
}

void ObjectFader::OnChunkRestore() {
    // Restored before the hide came due: the hide must not outlive the restore and make the object vanish.
    Core::GameScheduler::Cancel(pendingHide);
    if (target) target->setEnabled(true);
    for (auto& c : colliders)
        if (c) c->setEnabled(true);
    engine::Destroy(this);
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::ObjectFader);
