/*
 * Keeps one process-wide list of enabled outlines, which enabling and disabling edit and EnabledIn
 * filters by scene. The list borrows its pointers, so each outline must leave it before it dies.
 */
#include "engine/render/Outline.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/ValueCodecs.h"

TIPSY_ENUM_NAMES(engine::OutlineMode, {engine::OutlineMode::OutlineAll, "OutlineAll"},
                 {engine::OutlineMode::OutlineVisible, "OutlineVisible"});

namespace engine {

TIPSY_COMPONENT(engine::Outline);

namespace {
std::vector<Outline*>& Enabled() {
    // Created on first use, so it exists whatever order static objects are initialised in.
    static std::vector<Outline*> list;
    return list;
}
}  // namespace

void Outline::Describe(FieldTable<Outline>& t) {
    t.Field("Mode", &Outline::Mode);
    t.Field("OutlineColor", &Outline::OutlineColor);
    t.Field("OutlineWidth", &Outline::OutlineWidth);
}

Outline::~Outline() {
    // Destruction without a prior disable would leave a dangling pointer in the list; removing an
    // absent entry is harmless.
    OnDisable();
}

void Outline::OnEnable() {
    auto& list = Enabled();
    // A repeated enable must not list the outline twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Outline::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Outline*> Outline::EnabledIn(const Scene* scene) {
    std::vector<Outline*> out;
    for (Outline* o : Enabled())
        if (o->gameObject()->scene() == scene) out.push_back(o);
    return out;
}

}  // namespace engine
