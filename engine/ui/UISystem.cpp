#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UILayout.h"

namespace engine {
namespace {

void CollectTree(GameObject* go, std::vector<Graphic*>& out) {
    if (!go->activeInHierarchy()) return;
    for (auto* g : go->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (Transform* c : go->transform()->Children()) {
        if (c->gameObject()->GetComponent<Canvas>()) continue;  // nested canvases draw on their own
        CollectTree(c->gameObject(), out);
    }
}

template <class Handler>
Handler* FindHandler(GameObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject()->Components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->enabled()) continue;
            if (auto* h = dynamic_cast<Handler*>(c.get())) return h;
        }
    }
    return nullptr;
}

// Every enabled handler of that kind on the object of `found` (the one FindHandler chose), in component
// order: a button and the press feedback beside it both hear the press.
template <class Handler>
std::vector<Handler*> HandlersBeside(Handler* found) {
    std::vector<Handler*> all;
    auto* component = dynamic_cast<Component*>(found);
    if (!component) return all;
    for (auto& c : component->gameObject()->Components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->enabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c.get())) all.push_back(h);
    }
    return all;
}

}  // namespace

namespace {
// The enabled canvases, their layout brought up to date.
std::vector<Canvas*> LaidOutCanvases(const Scene& scene) {
    std::vector<Canvas*> canvases = scene.FindObjectsOfType<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
    UILayout::Update(canvases);
    return canvases;
}

std::vector<Graphic*> GraphicsOf(std::vector<Canvas*> canvases) {
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> out;
    for (Canvas* c : canvases) CollectTree(c->gameObject(), out);
    return out;
}
}  // namespace

std::vector<Graphic*> UISystem::GraphicsInDrawOrder(const Scene& scene) {
    return GraphicsOf(LaidOutCanvases(scene));
}

namespace {
void EmitAll(const std::vector<Graphic*>& graphics, UIDrawList& out) {
    for (Graphic* g : graphics) {
        float alpha = CanvasGroup::For(g->gameObject()).Alpha;
        if (alpha > 0) g->Emit(out, alpha);
    }
}
}  // namespace

void UISystem::BuildDrawList(const Scene& scene, UIDrawList& out) {
    std::vector<Graphic*> graphics = GraphicsInDrawOrder(scene);
    RectTransform::LayoutPass pass;
    out.Clear();
    EmitAll(graphics, out);
}

void UISystem::BuildDrawList(const Canvas& canvas, UIDrawList& out) {
    UILayout::Update(canvas);
    RectTransform::LayoutPass pass;
    out.Clear();
    std::vector<Graphic*> graphics;
    CollectTree(canvas.gameObject(), graphics);
    EmitAll(graphics, out);
}

Graphic* UISystem::Raycast(const Scene& scene, Vector2 p) {
    std::vector<Canvas*> canvases = LaidOutCanvases(scene);
    std::erase_if(canvases, [](Canvas* c) { return !GraphicRaycaster::Takes(*c); });
    auto graphics = GraphicsOf(std::move(canvases));
    RectTransform::LayoutPass pass;
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->rectTransform()) continue;
        if (!CanvasGroup::For(g->gameObject()).BlocksRaycasts) continue;
        if (g->rectTransform()->ContainsScreenPoint(p)) return g;
    }
    return nullptr;
}

bool UISystem::PointerDown(Scene& scene, int pointerId, Vector2 p) {
    Graphic* hit = Raycast(scene, p);
    if (!hit) return false;
    PointerEventData e;
    e.pointerId = pointerId;
    e.position = e.pressPosition = p;
    e.pointerCurrentRaycast = hit->gameObject();
    auto* down = FindHandler<IPointerDownHandler>(hit->gameObject());
    auto* click = FindHandler<IPointerClickHandler>(hit->gameObject());
    // The press belongs to whoever handles down, else whoever handles the click.
    if (auto* c = dynamic_cast<Component*>(down))
        e.pointerPress = c->gameObject();
    else if (auto* cc = dynamic_cast<Component*>(click))
        e.pointerPress = cc->gameObject();
    for (auto* h : HandlersBeside(down)) h->OnPointerDown(e);
    presses[pointerId] = e;
    return true;
}

bool UISystem::PointerUp(Scene& scene, int pointerId, Vector2 p, bool cancelled) {
    auto it = presses.find(pointerId);
    if (it == presses.end()) return false;
    PointerEventData e = it->second;
    presses.erase(it);
    e.position = p;
    GameObject* pressed = e.pointerPress.get();
    if (!pressed) return true;
    for (auto* h : HandlersBeside(FindHandler<IPointerUpHandler>(pressed))) h->OnPointerUp(e);
    if (cancelled) return true;  // the press ends, but nothing was chosen
    Graphic* hit = Raycast(scene, p);
    e.pointerCurrentRaycast = hit ? hit->gameObject() : nullptr;
    auto* click = hit ? FindHandler<IPointerClickHandler>(hit->gameObject()) : nullptr;
    if (click && dynamic_cast<Component*>(click)->gameObject() == pressed) click->OnPointerClick(e);
    return true;
}

}  // namespace engine
