/*
 * Start launches a routine that changes the canvas's render mode twice, waiting StepDelay before
 * each change. Without a Canvas it logs a warning and starts nothing.
 */
#include "game/fade/UICanvasConvertToScreenSpace.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace Classes::Impl::Fade {

void UICanvasConvertToScreenSpace::Start() {
    if (!GetComponent<engine::Canvas>()) {
        engine::Log::Warning("UICanvasConvertToScreenSpace: " + gameObject()->name() + " has no Canvas");
        return;
    }
    StartRoutine(Convert());
}

engine::Routine UICanvasConvertToScreenSpace::Convert() {
    co_yield engine::WaitForSeconds{StepDelay};
    // The canvas is looked up again after each wait, since it may have been removed meanwhile;
    // that step is then skipped.
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    co_yield engine::WaitForSeconds{StepDelay};
    if (auto* canvas = GetComponent<engine::Canvas>())
        canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
}

}  // namespace Classes::Impl::Fade

TIPSY_COMPONENT(Classes::Impl::Fade::UICanvasConvertToScreenSpace, {.ExecutionOrder = -100});
