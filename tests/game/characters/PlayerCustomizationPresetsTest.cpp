// The looks of the first levels: served by the remote-configuration service as JSON in the record's stored
// form under the derived key, and looked up by level number.
#include <gtest/gtest.h>

#include "engine/platform/DataDirectory.h"
#include "framework/config/XConfig.h"
#include "game/characters/PlayerCustomizationPresets.h"
#include "game/characters/PlayerHost.h"
#include "tests/framework/config/TunedComponents.h"
#include "tests/support/SceneFixture.h"

namespace Classes::Impl::Characters {
namespace {

using ClothesPartType = PlayerGenderCustomization::ClothesPartType;

// Gives each test a configuration with two separate fake providers, so a test can show which of
// them the list came from. The presets are made only on request, after the test has filled in the
// answers.
class PresetsTest : public tipsy::test::SceneTest {
protected:
    // The data directory is redirected before the configuration is first asked for. The providers
    // are declared further down but already exist here, since members are initialized before the
    // constructor's body runs.
    PresetsTest() {
        engine::DataDirectory::SetOverride(TempDir());
        xconfig = Core::Config::XConfig::Instance();
        xconfig->SetAnalyticsProvider(analytics);
        xconfig->SetServiceProvider(service);
    }
    ~PresetsTest() override { engine::DataDirectory::SetOverride(""); }

    // The object is switched off while the component is added and given its editor list. Switching
    // it on wakes the component, and only then can the service's list replace the one already
    // there.
    PlayerCustomizationPresets* MakePresets(std::vector<PlayerCustomizationPreset> editorList) {
        engine::GameObject* go = scene.CreateGameObject("Player");
        go->SetActive(false);
        auto* presets = go->AddComponent<PlayerCustomizationPresets>();
        presets->FirstLevelsPresets = std::move(editorList);
        go->SetActive(true);
        return presets;
    }

    static constexpr const char* Key = "PlayerCustomizationPresets.FirstLevelsPresets";
    // The providers are shared with the configuration, so text that a test adds after the
    // constructor is still seen when the presets wake.
    std::shared_ptr<config_test::FakeProvider> analytics = std::make_shared<config_test::FakeProvider>(true);
    std::shared_ptr<config_test::FakeProvider> service = std::make_shared<config_test::FakeProvider>(false);
    Core::Config::XConfig* xconfig = nullptr;
};

TEST_F(PresetsTest, TheServiceReplacesTheListWithPresetsInTheStoredForm) {
    // In the stored form enums are numbers: PartType 1 is the T-shirt, Gender 1 is Female and
    // SkinColor 1 is Black. The second entry names only its gender, and its other fields keep
    // their defaults.
    service->Texts[Key] =
        R"([{"GenderData":{"Elements":[{"PartType":1,"Index":2}],"HeadIndex":1},"Gender":1,"SkinColor":1},)"
        R"({"Gender":0}])";
    analytics->Texts[Key] = "[]";  // never asked: the list is the service's alone
    PlayerCustomizationPresets* presets = MakePresets({});

    ASSERT_EQ(presets->FirstLevelsPresets.size(), 2u);
    PlayerHost* host = scene.CreateGameObject("Host")->AddComponent<PlayerHost>();
    int levelNumber = 0;
    // The host reads the local variable by reference, so changing it is enough to move to another
    // level.
    host->CurrentLevelNumber = [&levelNumber] { return levelNumber; };
    const PlayerCustomizationPreset* first = presets->GetCustomizationPresetForCurrentLevel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Gender, PlayerGender::Female);
    EXPECT_EQ(first->SkinColor, PlayerSkinColor::Black);
    EXPECT_EQ(first->GenderData.HeadIndex, 1);
    EXPECT_EQ(first->GenderData.Elements,
              (std::vector<PlayerCustomizationElementData>{{ClothesPartType::TShirt, 2}}));
    levelNumber = 1;
    EXPECT_EQ(*presets->GetCustomizationPresetForCurrentLevel(), PlayerCustomizationPreset{});
    // With two presets the valid numbers are 0 and 1. Anything outside gives null: the lookup
    // neither wraps round nor stops at the last preset.
    for (const int past : {2, -1}) {
        levelNumber = past;
        EXPECT_EQ(presets->GetCustomizationPresetForCurrentLevel(), nullptr) << past;
    }
}

TEST_F(PresetsTest, WithoutTheServiceOrWithABadListTheEditorListStays) {
    PlayerCustomizationPreset editor;
    editor.Gender = PlayerGender::Female;
    EXPECT_EQ(MakePresets({editor})->FirstLevelsPresets, (std::vector<PlayerCustomizationPreset>{editor}));

    // One bad value rejects the whole list, not just its entry. The message gives the path to it,
    // with 0 as the position in the list.
    service->Texts[Key] = R"([{"Gender":3}])";
    log.Clear();
    PlayerCustomizationPresets* presets = MakePresets({editor});
    EXPECT_EQ(presets->FirstLevelsPresets, (std::vector<PlayerCustomizationPreset>{editor}));
    EXPECT_TRUE(log.Contains("/0/Gender: expected one of Male (0), Female (1), got 3"));
}

}  // namespace
}  // namespace Classes::Impl::Characters
