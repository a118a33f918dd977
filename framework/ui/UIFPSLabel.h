// Shows the frame rate, measured over UpdateFrequency seconds of game time (at least a frame) against real
// time; anything above 54 reads as 60, the rate the game aims at.
#pragma once

#include "engine/core/Ref.h"
#include "framework/flow/SingletonBehaviour.h"

namespace engine {
class Text;
}

namespace Classes::Core::UI {

class UIFPSLabel : public SingletonBehaviour<UIFPSLabel> {
public:
    static constexpr int ShownAsFull = 54;  // above this the label reads 60

    float UpdateFrequency = 0.01f;
    engine::Ref<engine::Text> UILabelText;

    static void Describe(engine::FieldTable<UIFPSLabel>& t);

    int FramesPerSecond() const { return framesPerSecond; }
    void SetFramesPerSecond(int value) { framesPerSecond = value; }

    void Start() override;
    void Update() override;

private:
    void Note();

    int framesPerSecond = 0;
    long notedFrame = 0;
    float notedRealTime = 0;
    float waited = 0;
};

}  // namespace Classes::Core::UI
