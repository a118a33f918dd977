// The star rating of the completed screen: a copy of one of the star-burst templates, placed by an anchor,
// shows one to three stars. UIStarsBurst is the burst itself: its stars pop in one after another, the
// unearned ones stay as dim outlines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

namespace Classes::UI {

class UIStarsBurst : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Image>> Stars;  // left to right
    int StarCount = 3;                              // how many of them are earned, 1..3
    float PopDelay = 0.18f;                         // seconds between two stars
    float PopTime = 0.35f;                          // seconds of one star's pop
    engine::Color EarnedColor = engine::Color(1.0f, 0.718f, 0.012f, 1);
    engine::Color UnearnedColor = engine::Color(1, 1, 1, 0.35f);

    static void Describe(engine::FieldTable<UIStarsBurst>& t);
    // Starts the burst again from nothing.
    void ResetBurst();
    void OnDisable() override;

private:
    engine::Sequence burst;
};

class UIStarsContainer : public engine::Behaviour {
public:
    enum class StarsAmount : std::int32_t { OneStar = 1, TwoStars = 2, ThreeStars = 3 };

    std::vector<engine::AssetRef<engine::Template>> StarsFXPrefabs;
    engine::Ref<engine::Transform> StarFXInstanceAnchor;

    static constexpr float PlacementDelay = 0.1f;  // seconds
    static constexpr float InstanceScale = 0.9335f;

    static void Describe(engine::FieldTable<UIStarsContainer>& t);

    UIStarsBurst* StarFXInstance() const { return starFXInstance.get(); }
    void ShowStars(StarsAmount amount);
    void DespawnStarsFXInstance();

private:
    engine::Ref<UIStarsBurst> starFXInstance;
    std::shared_ptr<std::vector<engine::AssetRef<engine::Template>>> prefabs;
};

}  // namespace Classes::UI

TIPSY_ENUM_NAMES(Classes::UI::UIStarsContainer::StarsAmount,
                 {Classes::UI::UIStarsContainer::StarsAmount::OneStar, "OneStar"},
                 {Classes::UI::UIStarsContainer::StarsAmount::TwoStars, "TwoStars"},
                 {Classes::UI::UIStarsContainer::StarsAmount::ThreeStars, "ThreeStars"});
