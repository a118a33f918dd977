// Dressing the player at every placement: his own look while the customization feature is on, otherwise the
// preset of one of the first levels or the look every later level always draws.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerCustomizationPresets.h"
#include "game/characters/PlayerHost.h"
#include "tests/game/characters/BodyModelKit.h"
#include "tests/game/support/LevelTestKit.h"

namespace tipsy::test {
namespace {

using Classes::Impl::Characters::Player;
using Classes::Impl::Characters::PlayerCustomizationPreset;
using Classes::Impl::Characters::PlayerCustomizationPresets;
using Classes::Impl::Characters::PlayerHost;

// Keeps the record being dressed, the presets and the player together on one object, with a host
// on a second object answering the two questions the dressing depends on. Tests change
// customizationOn and levelNumber, call InvalidateCustomizationForCurrentLevel, then compare both
// the record and the meshes actually worn.
class PlayerDressingTest : public CustomizationTest {
protected:
    PlayerDressingTest() {
        NameGameLayers();
        MakePlayer();
        look = player;
        look->SetCurrentGender(PlayerGender::Female);
        look->SetCurrentHeadIndex(1);
        // A copy by value, taken once gender and head are set, so later dressing cannot alter what
        // the tests compare against.
        own = look->CurrentCustomizationData;
        presets = look->gameObject()->AddComponent<PlayerCustomizationPresets>();
        PlayerCustomizationPreset first;
        // Gender and head both differ from the player's own female look with head 1, so wearing
        // the wrong one shows up in the checks.
        first.Gender = PlayerGender::Male;
        first.SkinColor = PlayerSkinColor::Black;
        first.GenderData.HeadIndex = 2;
        first.GenderData.Elements = {{ClothesPartType::TShirt, 3}};
        presets->FirstLevelsPresets = {first};
        walker = look->gameObject()->AddComponent<Player>();
        host = scene.CreateGameObject("Host")->AddComponent<PlayerHost>();
        // The hooks read the fields when called, so a test can switch feature or level after
        // construction.
        host->ABTestUseCustomization = [this] { return customizationOn; };
        host->CurrentLevelNumber = [this] { return levelNumber; };
    }

    Classes::Impl::Characters::PlayerCustomization* look = nullptr;
    PlayerCustomizationPresets* presets = nullptr;
    Player* walker = nullptr;
    PlayerHost* host = nullptr;
    PlayerCustomizationData own;
    bool customizationOn = true;
    int levelNumber = 0;
};

TEST_F(PlayerDressingTest, WithTheCustomizationFeatureOnThePlayersOwnLookStays) {
    // Level number 0 does have a preset here, so an unchanged record shows that the feature flag
    // takes precedence over it.
    walker->InvalidateCustomizationForCurrentLevel();
    EXPECT_FALSE(walker->UseCustomizationPresets());
    EXPECT_EQ(look->CurrentCustomizationData.ToJson(), own.ToJson());
    EXPECT_EQ(LookOf(female).Head, HeadMesh(female));
}

TEST_F(PlayerDressingTest, OtherwiseAFirstLevelWearsItsPresetAndALaterOneItsOwnDrawnLook) {
    customizationOn = false;
    EXPECT_TRUE(walker->UseCustomizationPresets());
    walker->InvalidateCustomizationForCurrentLevel();
    const PlayerCustomizationData& data = look->CurrentCustomizationData;
    EXPECT_EQ(data.SelectedGender, PlayerGender::Male);
    EXPECT_EQ(data.SelectedSkinColor, PlayerSkinColor::Black);
    EXPECT_EQ(data.MaleCustomizationData.HeadIndex, 2);
    // The preset names T-shirt 3, and the mesh expected on the body is the one PresetMesh gives
    // for 2.
    EXPECT_EQ(AnchorMesh(male, ClothesPartType::TShirt), PresetMesh(male, ClothesPartType::TShirt, 2));

    // Past the presets: the look that level number always draws.
    levelNumber = 5;
    walker->InvalidateCustomizationForCurrentLevel();
    const std::string drawn = look->CurrentCustomizationData.ToJson();
    // Moves the shared random sequence on, and the next call overwrites the record, so equality
    // can come neither from an untouched generator nor from leftover data.
    for (int i = 0; i < 5; ++i) engine::Random::value();
    look->RandomizeCustomization(false);
    look->RandomizeCustomization(true);
    EXPECT_EQ(look->CurrentCustomizationData.ToJson(), drawn);
}

TEST_F(PlayerDressingTest, WithoutPresetsTheRecordIsOnlyWornAgain) {
    customizationOn = false;
    scene.Destroy(presets);
    Step();
    // The record still says head 1. Without this mismatch the last check would pass even if
    // nothing were put on again.
    female->SetHeadByIndex(0);  // worn off the record
    walker->InvalidateCustomizationForCurrentLevel();
    EXPECT_EQ(look->CurrentCustomizationData.ToJson(), own.ToJson());
    EXPECT_EQ(female->headActiveIndex, 1);
}

}  // namespace
}  // namespace tipsy::test
