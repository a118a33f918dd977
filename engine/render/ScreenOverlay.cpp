/*
 * Keeps one list of the enabled overlays of all scenes and picks out one scene's overlays in
 * drawing order on request.
 */
#include "engine/render/ScreenOverlay.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<ScreenOverlay*>& Enabled() {
    static std::vector<ScreenOverlay*> list;
    return list;
}
}  // namespace

ScreenOverlay::~ScreenOverlay() {
    auto& list = Enabled();
    // Removes the pointer again in case OnDisable did not run first; a leftover would be
    // dereferenced by EnabledIn.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void ScreenOverlay::OnEnable() {
    auto& list = Enabled();
    // A repeated enable must not list the overlay twice, or it would be drawn twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void ScreenOverlay::OnDisable() {
    auto& list = Enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<ScreenOverlay*> ScreenOverlay::EnabledIn(const Scene* scene) {
    std::vector<ScreenOverlay*> out;
    for (ScreenOverlay* o : Enabled())
        if (o->gameObject()->scene() == scene) out.push_back(o);
    std::stable_sort(out.begin(), out.end(), [](ScreenOverlay* a, ScreenOverlay* b) {
        return a->OverlayOrder() < b->OverlayOrder();
    });
    return out;
}

}  // namespace engine
