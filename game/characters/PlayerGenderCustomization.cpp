/*
 * Dresses one body model by swapping meshes and materials on its renderers. A garment may hide
 * body parts it covers, so a change first shows what the old garment hid, then sets the new mesh
 * and hides the new garment's parts. clothesActiveIndexes remembers the preset worn per kind and
 * is what the hiding logic relies on, so it must match the renderers. Stored indexes may be any
 * whole number and are wrapped into preset positions by the two mapping methods at the end.
 */
#include "game/characters/PlayerGenderCustomization.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/render/MaterialJson.h"
#include "game/characters/PlayerCustomizationData.h"

namespace Classes::Impl::Characters {

using ClothesPartType = PlayerGenderCustomization::ClothesPartType;

void PlayerGenderCustomization::CharacterPart::Describe(engine::FieldTable<CharacterPart>& t) {
    t.Field("name", &CharacterPart::name);
    t.Field("skinnedMesh", &CharacterPart::skinnedMesh);
}

void PlayerGenderCustomization::ClothesAnchor::Describe(engine::FieldTable<ClothesAnchor>& t) {
    t.Field("partType", &ClothesAnchor::partType);
    t.Field("skinnedMesh", &ClothesAnchor::skinnedMesh);
}

void PlayerGenderCustomization::HeadPreset::Describe(engine::FieldTable<HeadPreset>& t) {
    t.Field("name", &HeadPreset::name);
    t.Field("mesh", &HeadPreset::mesh);
}

void PlayerGenderCustomization::ClothPreset::Describe(engine::FieldTable<ClothPreset>& t) {
    t.Field("name", &ClothPreset::name);
    t.Field("mesh", &ClothPreset::mesh);
    t.Field("hideParts", &ClothPreset::hideParts);
}

void PlayerGenderCustomization::Describe(engine::FieldTable<PlayerGenderCustomization>& t) {
    t.Field("Gender", &PlayerGenderCustomization::Gender);
    t.Field("characterParts", &PlayerGenderCustomization::characterParts);
    t.Field("clothesAnchors", &PlayerGenderCustomization::clothesAnchors);
    t.Field("lodGroup", &PlayerGenderCustomization::lodGroup);
    t.Field("headsPresets", &PlayerGenderCustomization::headsPresets);
    t.Field("hatsPresets", &PlayerGenderCustomization::hatsPresets);
    t.Field("accessoryPresets", &PlayerGenderCustomization::accessoryPresets);
    t.Field("shirtsPresets", &PlayerGenderCustomization::shirtsPresets);
    t.Field("pantsPresets", &PlayerGenderCustomization::pantsPresets);
    t.Field("shoesPresets", &PlayerGenderCustomization::shoesPresets);
    t.Field("skinMaterialPresets", &PlayerGenderCustomization::skinMaterialPresets);
}

void PlayerGenderCustomization::SetCharacterMaterialByIndex(std::int32_t i) {
    // An index outside the list is ignored without a log entry, and the current material stays.
    if (i < 0 || i >= static_cast<std::int32_t>(skinMaterialPresets.size())) return;
    const engine::MaterialPtr& skin = skinMaterialPresets[static_cast<size_t>(i)];
    for (const CharacterPart& part : characterParts) {
        for (const auto& renderer : part.skinnedMesh) {
            if (!renderer) continue;
            // A renderer gets its own copy of the material, so a later change to one does not
            // spread to the preset or to other body parts. An empty preset clears the material.
            renderer->setSharedMaterial(skin ? std::make_shared<engine::Material>(*skin) : nullptr);
        }
    }
    materialActiveIndex = i;
}

void PlayerGenderCustomization::SetHeadByIndex(std::int32_t index) {
    // The old head stays on after a bad index, including index 0 when the model has no head
    // presets at all.
    if (index < 0 || index >= static_cast<std::int32_t>(headsPresets.size())) {
        engine::Log::Error("PlayerGenderCustomization on \"" + gameObject()->name() + "\": no head preset " +
                           std::to_string(index) + " among " + std::to_string(headsPresets.size()));
        return;
    }
    // The text must equal the part's name in the model's data exactly.
    const CharacterPart* head = GetCharacterPart("Head");
    if (!head || head->skinnedMesh.empty() || !head->skinnedMesh.front()) {
        engine::Log::Error("PlayerGenderCustomization on \"" + gameObject()->name() +
                           "\": no body part \"Head\" with a renderer");
        return;
    }
    const auto& meshes = headsPresets[static_cast<size_t>(index)].mesh;
    // One renderer carries the head, so just the first mesh of the preset is used; a preset
    // without meshes leaves the head empty.
    head->skinnedMesh.front()->setSharedMesh(meshes.empty() ? nullptr : meshes.front());
    headActiveIndex = index;
}

void PlayerGenderCustomization::SetElementByIndex(ClothesPartType type, std::int32_t index) {
    // Taking a garment off first puts on preset 0 and then removes it. Going from preset 2 to -1,
    // the inner call shows the parts hidden by 2 and hides those of 0; the rest of this call shows
    // those again, clears the mesh and records -1.
    if (index == -1) SetElementByIndex(type, 0);
    const ClothesAnchor* anchor = GetClothesAnchor(type);
    // Must run before the new garment hides its parts. In the reverse order, a part that both
    // garments hide would be shown again under the new one.
    if (const ClothPreset* previous = getPreset(type, clothesActiveIndexes[type]))
        UnHideParts(previous->hideParts, type);
    if (index == -1) {
        // Clears all renderers of the anchor, while putting a garment on fills the first one.
        if (anchor)
            for (const auto& renderer : anchor->skinnedMesh)
                if (renderer) renderer->setSharedMesh(nullptr);
    } else if (const ClothPreset* preset = getPreset(type, index)) {
        if (anchor && !anchor->skinnedMesh.empty() && anchor->skinnedMesh.front())
            anchor->skinnedMesh.front()->setSharedMesh(preset->mesh.empty() ? nullptr : preset->mesh.front());
        HideParts(preset->hideParts);
    }
    if (!anchor)
        engine::Log::Error("PlayerGenderCustomization on \"" + gameObject()->name() +
                           "\": no clothes anchor for " + engine::FieldCodec<ClothesPartType>::NameOf(type));
    // Written last, because the steps above still need the old index to find the garment being
    // replaced.
    clothesActiveIndexes[type] = index;
}

void PlayerGenderCustomization::SetClothesActiveIndexesFromData(const PlayerCustomizationGenderData& data) {
    // Only notes what is worn: no mesh, material or visibility changes here, and kinds missing
    // from the data keep their index.
    for (const PlayerCustomizationElementData& element : data.Elements)
        clothesActiveIndexes[element.PartType] =
            GetPresetIndexForStoredIndex(element.PartType, element.Index);
}

const PlayerGenderCustomization::ClothPreset* PlayerGenderCustomization::getPreset(ClothesPartType type,
                                                                                   std::int32_t index) const {
    const std::vector<ClothPreset>* presets = getPresetArray(type);
    // A -1 for "nothing worn" also ends here as null, so callers need no separate test for it.
    if (!presets || index < 0 || index >= static_cast<std::int32_t>(presets->size())) return nullptr;
    return &(*presets)[static_cast<size_t>(index)];
}

const std::vector<PlayerGenderCustomization::ClothPreset>* PlayerGenderCustomization::getPresetArray(
    ClothesPartType type) const {
    switch (type) {
        case ClothesPartType::Hat:
            return &hatsPresets;
        case ClothesPartType::TShirt:
            return &shirtsPresets;
        case ClothesPartType::Pants:
            return &pantsPresets;
        case ClothesPartType::Shoes:
            return &shoesPresets;
        case ClothesPartType::Accessory:
            return &accessoryPresets;
    }
    return nullptr;
}

const PlayerGenderCustomization::ClothesAnchor* PlayerGenderCustomization::GetClothesAnchor(
    ClothesPartType type) const {
    auto it = std::find_if(clothesAnchors.begin(), clothesAnchors.end(),
                           [&](const ClothesAnchor& a) { return a.partType == type; });
    return it == clothesAnchors.end() ? nullptr : &*it;
}

const PlayerGenderCustomization::CharacterPart* PlayerGenderCustomization::GetCharacterPart(
    const std::string& name) const {
    // Takes the first part with that name, whereas hiding and showing act on all parts that share
    // it.
    auto it = std::find_if(characterParts.begin(), characterParts.end(),
                           [&](const CharacterPart& p) { return p.name == name; });
    return it == characterParts.end() ? nullptr : &*it;
}

void PlayerGenderCustomization::HideParts(const std::vector<std::string>& parts) {
    for (const std::string& name : parts) {
        for (const CharacterPart& part : characterParts) {
            if (part.name != name || part.skinnedMesh.empty()) continue;
            const auto& first = part.skinnedMesh.front();
            // The first renderer stands for the whole part: if it is missing or already off, the
            // part counts as hidden and its other renderers are not touched.
            if (!first || !first->enabled()) continue;
            for (const auto& renderer : part.skinnedMesh)
                if (renderer) renderer->setEnabled(false);
        }
    }
}

void PlayerGenderCustomization::UnHideParts(const std::vector<std::string>& parts,
                                            ClothesPartType hidePartsForElement) {
    // Just these kinds can keep a part hidden; what a hat or an accessory hides is not considered
    // here.
    static constexpr ClothesPartType covering[] = {ClothesPartType::TShirt, ClothesPartType::Pants,
                                                   ClothesPartType::Shoes};
    for (const std::string& name : parts) {
        const bool stillHidden =
            std::any_of(std::begin(covering), std::end(covering), [&](ClothesPartType type) {
                // The kind being changed still has its old index at this point. Without this skip
                // the old shirt would count as covering its own parts, and they would never come
                // back.
                if (type == hidePartsForElement) return false;
                const ClothPreset* worn = getPreset(type, clothesActiveIndexes[type]);
                return worn && std::find(worn->hideParts.begin(), worn->hideParts.end(), name) !=
                                   worn->hideParts.end();
            });
        // If shirt and pants both hide a part, replacing the shirt leaves it hidden because the
        // pants still list it.
        if (!stillHidden) SetPartsEnabled(name, true);
    }
}

void PlayerGenderCustomization::SetPartsEnabled(const std::string& name, bool enabled) {
    for (const CharacterPart& part : characterParts) {
        if (part.name != name) continue;
        for (const auto& renderer : part.skinnedMesh)
            if (renderer) renderer->setEnabled(enabled);
    }
}

std::int32_t PlayerGenderCustomization::GetPresetIndexForStoredIndex(ClothesPartType type,
                                                                     std::int32_t storedIndex) const {
    const std::vector<ClothPreset>* presets = getPresetArray(type);
    if (!presets || presets->empty()) return -1;
    const float count = static_cast<float>(presets->size());
    // Repeat brings the number into the range from 0 up to but excluding the count, for negatives
    // too, and position 0 stands for nothing worn. With four presets, stored 0 gives -1, 1 gives
    // 0, 4 gives -1 again and -1 gives 2.
    return static_cast<std::int32_t>(engine::Mathf::Repeat(static_cast<float>(storedIndex), count)) - 1;
}

std::int32_t PlayerGenderCustomization::GetHeadIndexForStoredIndex(std::int32_t storedIndex) const {
    if (headsPresets.empty()) return 0;
    const float count = static_cast<float>(headsPresets.size());
    // No position is set aside for "none" here: with three heads, stored 4 gives head 1 and stored
    // -1 gives head 2.
    return static_cast<std::int32_t>(engine::Mathf::Repeat(static_cast<float>(storedIndex), count));
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::PlayerGenderCustomization);
