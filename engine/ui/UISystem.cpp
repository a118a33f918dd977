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
    for (auto& c : go->Components())
        if (auto* g = detail::CastComponent<Graphic>(c.get()); g && g->enabled()) out.push_back(g);
    for (Transform* c : go->transform()->Children()) {
        if (c->gameObject()->GetComponent<Canvas>()) continue;  // nested canvases draw on their own
        CollectTree(c->gameObject(), out);
    }
}

// Below this a group's opacity leaves no trace in 8-bit colour: what it fades is not drawn at all.
constexpr float kInvisibleAlpha = 0.5f / 255.0f;

struct Shown {
    Graphic* graphic;
    float alpha;  // of the canvas groups above it
};

// The alpha below `go` given the one above it, as CanvasGroup::For works it out from the bottom up.
float GroupAlpha(const GameObject* go, float above) {
    auto* g = go->GetComponent<CanvasGroup>();
    if (!g || !g->enabled()) return above;
    const float own = std::clamp(g->alpha, 0.0f, 1.0f);
    return g->ignoreParentGroups ? own : above * own;
}

// CollectTree for drawing: each graphic with its group alpha, found on the way down instead of walking up
// from every graphic, and none that a group makes invisible (a group below that ignores its parents may
// still show, so the walk goes on).
void CollectShown(GameObject* go, float alpha, std::vector<Shown>& out) {
    if (!go->activeInHierarchy()) return;
    if (alpha >= kInvisibleAlpha)
        for (auto& c : go->Components())
            if (auto* g = detail::CastComponent<Graphic>(c.get()); g && g->enabled()) out.push_back({g, alpha});
    for (Transform* c : go->transform()->Children()) {
        GameObject* child = c->gameObject();
        if (child->GetComponent<Canvas>()) continue;  // nested canvases draw on their own
        CollectShown(child, GroupAlpha(child, alpha), out);
    }
}

void CollectShown(const Canvas& canvas, std::vector<Shown>& out) {
    CollectShown(canvas.gameObject(), CanvasGroup::For(canvas.gameObject()).Alpha, out);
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

void SortForDrawing(std::vector<Canvas*>& canvases) {
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

std::vector<Graphic*> GraphicsOf(std::vector<Canvas*> canvases) {
    SortForDrawing(canvases);
    std::vector<Graphic*> out;
    for (Canvas* c : canvases) CollectTree(c->gameObject(), out);
    return out;
}
}  // namespace

std::vector<Graphic*> UISystem::GraphicsInDrawOrder(const Scene& scene) {
    return GraphicsOf(LaidOutCanvases(scene));
}

namespace {
void EmitAll(const std::vector<Shown>& shown, UIDrawList& out) {
    RectTransform::LayoutPass pass;
    out.Clear();
    for (const Shown& s : shown) s.graphic->Emit(out, s.alpha);
}
}  // namespace

void UISystem::BuildDrawList(const Scene& scene, UIDrawList& out) {
    std::vector<Canvas*> canvases = LaidOutCanvases(scene);
    SortForDrawing(canvases);
    std::vector<Shown> shown;
    for (Canvas* c : canvases) CollectShown(*c, shown);
    EmitAll(shown, out);
}

void UISystem::BuildDrawList(const Canvas& canvas, UIDrawList& out) {
    UILayout::Update(canvas);
    std::vector<Shown> shown;
    CollectShown(canvas, shown);
    EmitAll(shown, out);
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
