// Base of everything the UI draws: a colour, and whether pointer hits stop on it.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    static void Describe(FieldTable<Graphic>& t);

    RectTransform* rectTransform() const;
    // Adds this graphic's commands; `alpha` is the product of the canvas groups above it.
    virtual void Emit(UIDrawList& list, float alpha) const = 0;
    void Awake() override;
};

}  // namespace engine
