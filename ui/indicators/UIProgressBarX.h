// The level progress bar shown by default: one cell per chunk, each filling while the player crosses its
// chunk and showing a check mark once he is past it. The bar copies its template cell; the template's parent
// (a row layout) arranges the copies.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "framework/utils/TweenData.h"

namespace engine {
class Image;
}

namespace Classes::UI {

class UIProgressBarXChunk : public engine::Behaviour {
public:
    float Value = 0;  // fill of this cell, 0..1
    engine::Ref<engine::Image> CheckboxBackground;
    engine::Ref<engine::Image> CheckboxMark;
    Core::Utils::TweenData CheckboxBackgroundTween;
    Core::Utils::TweenData CheckboxMarkTween;
    engine::Ref<engine::Image> FillImage;
    bool CanDecrementFillProgress = true;

    static void Describe(engine::FieldTable<UIProgressBarXChunk>& t);
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void UpdateFill();
    void UpdateCheckbox();
    void ResetCheckbox() { prevIsChecked = false; }

    float PrevMaxFill() const { return prevMaxFill; }

private:
    bool prevIsChecked = false;
    float checkboxBackgroundDefaultWidth = 0;
    float checkboxMarkDefaultScale = 1;
    float prevMaxFill = 0;
};

class UIProgressBarX : public engine::Behaviour {
public:
    float Current = 0;  // progress in chunks, 0..Capacity
    engine::Ref<UIProgressBarXChunk> ChunkTemplate;
    std::vector<engine::Ref<UIProgressBarXChunk>> Chunks;

    static void Describe(engine::FieldTable<UIProgressBarX>& t);
    void Awake() override;
    void Update() override;

    int Capacity() const { return capacity; }
    // Recreates the cells: `capacity` copies of the template, in order.
    void Rebuild(int capacity);
    // Clamps Current and gives every cell its fill.
    void UpdateChunksValues();

private:
    int capacity = 0;
};

}  // namespace Classes::UI
