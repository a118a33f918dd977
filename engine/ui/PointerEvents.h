// Pointer events of the UI and the interfaces that components implement to receive them. Events go to the
// top-most raycast target under the pointer and bubble up to the first object that handles them.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;       // screen pixels, y up
    Vector2 pressPosition;  // where the press began
    Ref<GameObject> pointerCurrentRaycast;  // the graphic hit now
    Ref<GameObject> pointerPress;           // the object that took the press
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

}  // namespace engine
