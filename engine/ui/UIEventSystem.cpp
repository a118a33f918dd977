/*
 * Ties the scene's UI to the input's pointer consumer chain while the component is enabled,
 * turning each pointer phase into a call on its UISystem, whose answer tells the chain whether the
 * UI took the event.
 */
#include "engine/ui/UIEventSystem.h"

#include "engine/core/FieldCodecs.h"
#include "engine/input/Input.h"

namespace engine {

UIEventSystem* UIEventSystem::Ensure(Scene& scene) {
    if (!scene.RunsLifecycle()) return nullptr;
    if (auto* existing = scene.FindObjectOfType<UIEventSystem>(true)) return existing;
    return scene.CreateGameObject("EventSystem")->AddComponent<UIEventSystem>();
}

void UIEventSystem::OnEnable() {
    consumerId = Input::AddPointerConsumer(PointerPriority::UI, [this](const PointerEvent& e) {
        Scene* scene = gameObject()->scene();
        switch (e.Phase) {
            case PointerPhase::Down:
                return system.PointerDown(*scene, e.PointerId, e.Position);
            case PointerPhase::Up:
                return system.PointerUp(*scene, e.PointerId, e.Position);
            case PointerPhase::Cancel:
                return system.PointerUp(*scene, e.PointerId, e.Position, true);
            case PointerPhase::Move:
                // A move belongs to the UI only while its pointer has a press that PointerDown
                // recorded, so passing over a graphic without pressing is not taken.
                return system.IsPointerOverUI(e.PointerId);
        }
        return false;
    });
}

void UIEventSystem::OnDisable() {
    if (consumerId >= 0) Input::RemovePointerConsumer(consumerId);
    // Back to -1, so a repeated disable removes nothing.
    consumerId = -1;
}

}  // namespace engine

TIPSY_COMPONENT(engine::UIEventSystem);
