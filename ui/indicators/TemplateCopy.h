// The bars' cells are copies of a template cell that take the template's parent and placement, so that the
// parent's layout group arranges them.
#pragma once

namespace engine {
class GameObject;
}

namespace Classes::UI {

// An active copy of `original` under the original's parent, with its local position, rotation and scale.
engine::GameObject* CopyLikeTemplate(const engine::GameObject& original);

}  // namespace Classes::UI
