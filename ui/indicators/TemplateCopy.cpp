/*
 * Clones a template beside the original and gives the clone its local placement.
 */
#include "ui/indicators/TemplateCopy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Classes::UI {

engine::GameObject* CopyLikeTemplate(const engine::GameObject& original) {
    engine::Transform* from = original.transform();
    engine::GameObject* copy = engine::Instantiate(&original, from->parent());
    // The template may itself be switched off, as the checkbox bar keeps its own, and the copy
    // would otherwise stay hidden.
    copy->SetActive(true);
    copy->transform()->setLocalPosition(from->localPosition());
    copy->transform()->setLocalScale(from->localScale());
    copy->transform()->setLocalRotation(from->localRotation());
    return copy;
}

}  // namespace Classes::UI
