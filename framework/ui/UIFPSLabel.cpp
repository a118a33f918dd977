/*
 * Counts frames between two calls of Note and divides them by the real time that passed. Game time
 * decides only when a measurement ends, and each one ends with a new Note, so the windows follow
 * one another without overlap.
 */
#include "framework/ui/UIFPSLabel.h"

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Classes::Core::UI {

void UIFPSLabel::Describe(engine::FieldTable<UIFPSLabel>& t) {
    t.Field("UpdateFrequency", &UIFPSLabel::UpdateFrequency);
    t.Field("UILabelText", &UIFPSLabel::UILabelText);
}

void UIFPSLabel::Note() {
    notedFrame = engine::Time::frameCount();
    notedRealTime = engine::Time::realtimeSinceStartup();
    waited = 0;
}

void UIFPSLabel::Start() {
    Note();
}

void UIFPSLabel::Update() {
    waited += engine::Time::deltaTime();
    if (waited < UpdateFrequency) return;
    float elapsed = engine::Time::realtimeSinceStartup() - notedRealTime;
    long frames = engine::Time::frameCount() - notedFrame;
    // With no real time elapsed the division is skipped and the last figure stays.
    if (elapsed > 0) {
        int fps = static_cast<int>(std::lround(frames / elapsed));
        // One frame in 0.018 s rounds to 56 and is stored as 60; one in 0.02 s gives 50 and stays
        // 50.
        framesPerSecond = fps > ShownAsFull ? 60 : fps;
        if (UILabelText) UILabelText->text = std::to_string(framesPerSecond);
    }
    Note();
}

}  // namespace Classes::Core::UI

TIPSY_COMPONENT(Classes::Core::UI::UIFPSLabel);
