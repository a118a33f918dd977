/*
 * Holds the player's look in memory, keeps the settings store in step with it and dresses the body
 * models from it. Awake loads the stored record, and Start then tells both models which garments
 * that record stands for. A setter edits the record of the selected gender, or the gender or skin
 * shared by both, and ends in Changed, which saves first and dresses afterwards. Garment and head
 * indexes are stored unwrapped, and they are mapped to a model's presets when they are shown or
 * asked for in normalized form.
 */
#include "game/characters/PlayerCustomization.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "framework/storage/GameDatabaseController.h"
#include "game/characters/PlayerHost.h"

namespace Classes::Impl::Characters {

using Core::Storage::GameDatabaseController;

void PlayerCustomization::Describe(engine::FieldTable<PlayerCustomization>& t) {
    t.Field("MaleCustomization", &PlayerCustomization::MaleCustomization);
    t.Field("FemaleCustomization", &PlayerCustomization::FemaleCustomization);
    t.Field("CurrentCustomizationData", &PlayerCustomization::CurrentCustomizationData);
}

void PlayerCustomization::Awake() {
    // The check keeps a first start from writing: without the key the editor's look stays in
    // memory, whereas StoredCustomizationData would save it at once.
    if (GameDatabaseController::Database().ContainsKey(StoreKey))
        CurrentCustomizationData = StoredCustomizationData();
}

void PlayerCustomization::Start() {
    // This notes indexes and changes no mesh. The first dressing needs them to know which garment
    // it replaces and which body parts that garment had hidden.
    if (MaleCustomization)
        MaleCustomization->SetClothesActiveIndexesFromData(CurrentCustomizationData.MaleCustomizationData);
    if (FemaleCustomization)
        FemaleCustomization->SetClothesActiveIndexesFromData(
            CurrentCustomizationData.FemaleCustomizationData);
}

PlayerCustomizationData PlayerCustomization::StoredCustomizationData() {
    auto& database = GameDatabaseController::Database();
    // Saving before returning makes the store and the returned record agree from the first read
    // on.
    if (!database.ContainsKey(StoreKey)) {
        SaveCurrentCustomizationData();
        return CurrentCustomizationData;
    }
    std::vector<std::string> errors;
    std::optional<PlayerCustomizationData> stored = PlayerCustomizationData::FromJson(
        database.GetString(StoreKey), errors, std::string("settings key \"") + StoreKey + "\"");
    if (stored) return *stored;
    // Only this class writes the key, so a text it cannot read is damage: the look in memory replaces it.
    std::string reasons;
    // Joins the reasons into one log line: "a" and "b" become "a; b".
    for (const std::string& e : errors) reasons += (reasons.empty() ? "" : "; ") + e;
    engine::Log::Error("PlayerCustomization: " + reasons +
                       "; keeping the current look and storing it instead");
    SaveCurrentCustomizationData();
    return CurrentCustomizationData;
}

void PlayerCustomization::SaveCurrentCustomizationData() {
    GameDatabaseController::Database().SetString(StoreKey, CurrentCustomizationData.ToJson());
}

PlayerCustomizationGenderData& PlayerCustomization::CurrentGenderData() {
    // A value other than Female falls to the male record. SelectedModel chooses by the same test,
    // so the record being edited and the model being dressed belong together.
    return CurrentCustomizationData.SelectedGender == PlayerGender::Female
               ? CurrentCustomizationData.FemaleCustomizationData
               : CurrentCustomizationData.MaleCustomizationData;
}

PlayerCustomizationElementData* PlayerCustomization::FindElement(ClothesPartType p) {
    // The pointer leads into the Elements vector, so adding an element can invalidate it; use it
    // before the list grows.
    for (PlayerCustomizationElementData& element : CurrentGenderData().Elements)
        if (element.PartType == p) return &element;
    return nullptr;
}

std::int32_t PlayerCustomization::GetCurrentGenderElementIndex(ClothesPartType p, bool isNormalized) {
    const PlayerCustomizationElementData* element = FindElement(p);
    if (!element) return -1;
    if (!isNormalized) return element->Index;
    const PlayerGenderCustomization* model = SelectedModel();
    // With four presets a stored 5 wraps to 1 and gives preset 0. A -1 can mean that no garment
    // was recorded, that there is no model or preset, or that the stored index maps to wearing
    // nothing.
    return model ? model->GetPresetIndexForStoredIndex(p, element->Index) : -1;
}

std::int32_t PlayerCustomization::GetCurrentHeadIndex(bool isNormalized) {
    const std::int32_t stored = CurrentGenderData().HeadIndex;
    if (!isNormalized) return stored;
    const PlayerGenderCustomization* model = SelectedModel();
    // Without a model the answer is 0 and not -1, because a head has no "nothing worn" state.
    return model ? model->GetHeadIndexForStoredIndex(stored) : 0;
}

PlayerGender PlayerCustomization::GetCurrentGender() {
    // Reads the store and not the record in memory, so a call parses the text and may write it
    // when the key is missing or unreadable. The index getters above use memory.
    return StoredCustomizationData().SelectedGender;
}

PlayerSkinColor PlayerCustomization::GetCurrentSkinColor() {
    return StoredCustomizationData().SelectedSkinColor;
}

void PlayerCustomization::Changed() {
    // Saving comes first because dressing gives up early when the selected model is missing; the
    // choice is kept even then.
    SaveCurrentCustomizationData();
    InvalidateCustomization();
}

void PlayerCustomization::SetCurrentGenderElementIndex(ClothesPartType p, std::int32_t i) {
    // An existing entry is overwritten in place and a new one is added just when the kind is
    // absent, which keeps one entry per kind.
    if (PlayerCustomizationElementData* element = FindElement(p))
        element->Index = i;
    else
        CurrentGenderData().Elements.push_back({p, i});
    Changed();
}

void PlayerCustomization::SetNextGenderElementIndex(ClothesPartType p) {
    // The raw index is stepped, not the normalized one, and may run past the number of presets
    // because dressing wraps it. A kind never set reads as -1, so the first step forward stores 0.
    SetCurrentGenderElementIndex(p, GetCurrentGenderElementIndex(p, false) + 1);
}

void PlayerCustomization::SetPrevGenderElementIndex(ClothesPartType p) {
    // May go below zero: from 0 it stores -1, which with four presets wraps to 3 and wears preset
    // 2.
    SetCurrentGenderElementIndex(p, GetCurrentGenderElementIndex(p, false) - 1);
}

void PlayerCustomization::SetCurrentHeadIndex(std::int32_t h) {
    CurrentGenderData().HeadIndex = h;
    Changed();
}

void PlayerCustomization::SetNextHeadIndex() {
    SetCurrentHeadIndex(CurrentGenderData().HeadIndex + 1);
}

void PlayerCustomization::SetPrevHeadIndex() {
    SetCurrentHeadIndex(CurrentGenderData().HeadIndex - 1);
}

void PlayerCustomization::SetCurrentGender(PlayerGender gender) {
    CurrentCustomizationData.SelectedGender = gender;
    Changed();
}

void PlayerCustomization::SetCurrentSkinColor(PlayerSkinColor skinColor) {
    CurrentCustomizationData.SelectedSkinColor = skinColor;
    Changed();
}

void PlayerCustomization::RandomizeCustomization(bool dependsOnCurrentLevel) {
    // The draws below follow the seed in a fixed order: gender, skin, head, accessory, pants,
    // shoes, shirt. Adding or moving a draw changes the look that a given level gets.
    if (dependsOnCurrentLevel) engine::Random::InitState(PlayerHost::CallCurrentLevelNumber());
    // Gender must be settled before the head and garments, since it decides which record they are
    // written to and which model's lists limit the draws.
    SetCurrentGender(engine::Random::value() > 0.5f ? PlayerGender::Male : PlayerGender::Female);
    SetCurrentSkinColor(engine::Random::value() > 0.5f ? PlayerSkinColor::White : PlayerSkinColor::Black);
    const PlayerGenderCustomization* model = SelectedModel();
    SetCurrentHeadIndex(engine::Random::Range(0, model ? static_cast<int>(model->headsPresets.size()) : 0));
    for (ClothesPartType type : {ClothesPartType::Accessory, ClothesPartType::Pants, ClothesPartType::Shoes,
                                 ClothesPartType::TShirt}) {
        model = SelectedModel();
        const auto* presets = model ? model->getPresetArray(type) : nullptr;
        SetCurrentGenderElementIndex(
            type, engine::Random::Range(-1, presets ? static_cast<int>(presets->size()) : -1));
    }
    SaveCurrentCustomizationData();
    InvalidateCustomization();
}

void PlayerCustomization::ApplyPreset(const PlayerCustomizationPreset& preset) {
    // Gender goes first because the head and garment setters write into the record of the selected
    // gender; in another order they would change the other body's look.
    SetCurrentGender(preset.Gender);
    SetCurrentHeadIndex(preset.GenderData.HeadIndex);
    SetCurrentSkinColor(preset.SkinColor);
    for (const PlayerCustomizationElementData& element : preset.GenderData.Elements)
        SetCurrentGenderElementIndex(element.PartType, element.Index);
}

PlayerGenderCustomization* PlayerCustomization::SelectedModel() const {
    return CurrentCustomizationData.SelectedGender == PlayerGender::Female ? FemaleCustomization.get()
                                                                           : MaleCustomization.get();
}

void PlayerCustomization::InvalidateCustomization() {
    PlayerGenderCustomization* g = SelectedModel();
    // When the selected model is missing, g is null and matches neither existing model, so both
    // are hidden before the error is logged.
    if (MaleCustomization) MaleCustomization->gameObject()->SetActive(g == MaleCustomization.get());
    if (FemaleCustomization) FemaleCustomization->gameObject()->SetActive(g == FemaleCustomization.get());
    if (!g) {
        engine::Log::Error("PlayerCustomization on \"" + gameObject()->name() + "\": no body model for the " +
                           engine::FieldCodec<PlayerGender>::NameOf(CurrentCustomizationData.SelectedGender) +
                           " look");
        return;
    }
    // The skin's enumeration value serves directly as the position in the model's material list:
    // White takes entry 0 and Black entry 1.
    g->SetCharacterMaterialByIndex(static_cast<std::int32_t>(CurrentCustomizationData.SelectedSkinColor));
    const PlayerCustomizationGenderData& data = CurrentGenderData();
    g->SetHeadByIndex(g->GetHeadIndexForStoredIndex(data.HeadIndex));
    // Kinds without an entry in the record are not touched, so the model keeps whatever it wears
    // there.
    for (const PlayerCustomizationElementData& element : data.Elements)
        g->SetElementByIndex(element.PartType,
                             g->GetPresetIndexForStoredIndex(element.PartType, element.Index));
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::PlayerCustomization);
