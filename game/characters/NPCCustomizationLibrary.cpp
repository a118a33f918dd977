/*
 * Declares the stored fields of the look library and finds a set by its name.
 */
#include "game/characters/NPCCustomizationLibrary.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

namespace Classes::Impl::Characters {

void NPCCustomizationModel::Describe(engine::FieldTable<NPCCustomizationModel>& t) {
    t.Field("Name", &NPCCustomizationModel::Name);
    t.Field("Mesh", &NPCCustomizationModel::Mesh);
    t.Field("Bounds", &NPCCustomizationModel::Bounds);
}

void NPCCustomizationSet::Describe(engine::FieldTable<NPCCustomizationSet>& t) {
    t.Field("Name", &NPCCustomizationSet::Name);
    t.Field("MaterialVariants", &NPCCustomizationSet::MaterialVariants);
    t.Field("Models", &NPCCustomizationSet::Models);
}

void NPCCustomizationLibrary::Describe(engine::FieldTable<NPCCustomizationLibrary>& t) {
    t.Field("MasksSet", &NPCCustomizationLibrary::MasksSet);
    t.Field("CustomizationSets", &NPCCustomizationLibrary::CustomizationSets);
}

// Compares names exactly, case included, from the front, so with two sets of one name the later is
// not reached. The pointer leads into CustomizationSets itself: changes through it alter the
// library, and it must not be kept across an insertion, which may move the sets.
NPCCustomizationSet* NPCCustomizationLibrary::FindSet(const std::string& name) {
    auto it = std::find_if(CustomizationSets.begin(), CustomizationSets.end(),
                           [&](const NPCCustomizationSet& s) { return s.Name == name; });
    return it == CustomizationSets.end() ? nullptr : &*it;
}

}  // namespace Classes::Impl::Characters

TIPSY_COMPONENT(Classes::Impl::Characters::NPCCustomizationLibrary);
