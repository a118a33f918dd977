#include "tools/characters/PlayerTemplate.h"

#include <string>

#include "tools/characters/Templates.h"

namespace tipsy::characters {

using engine::Json;

namespace {

Json Ref(const std::string& path) {
    return {{"ref", path}};
}

// Points the catalogue's references into "Model/" at the model object `model` of the body.
void MoveModelRefs(Json& j, const std::string& model) {
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
        const std::string path = j["ref"].get<std::string>();
        if (path.rfind("Model/", 0) == 0) j["ref"] = model + path.substr(5);
        return;
    }
    if (j.is_structured())
        for (auto& v : j) MoveModelRefs(v, model);
}

// The catalogue's model record as the fields of the model's customization, its paths inside the body.
Json GenderCustomization(const Json& catalogue, const std::string& gender, const std::string& model) {
    Json c = catalogue.at("models").at(gender);
    c.erase("template");
    MoveModelRefs(c, model);
    PrefixRefs(c, "Body/");
    c["type"] = "PlayerGenderCustomization";
    c["Gender"] = gender;
    c["skinMaterialPresets"] = catalogue.at("skinMaterialPresets");
    return c;
}

// The chunk cast under a foot starts at this sensor and is as wide as it: only its place and size count, so
// it is switched off and touches nothing. Its half width lets a stride over the 0.8 gap between two joined
// floors still find one of them; a foot counts as over the water only once it is that far past a floor's
// edge. The body's own small foot triggers stay as they are.
Json ChunkSensor() {
    return {{"name", "ChunkSensor"},
            {"layer", "Player"},
            {"components",
             Json::array({{{"type", "SphereCollider"},
                           {"enabled", false},
                           {"isTrigger", true},
                           {"center", Json::array({0, -0.03, 0.04})},
                           {"radius", 0.45}}})}};
}

// The body's leg down to its foot, reached by name, with the sensor added under the foot.
Json LegWithSensor(const std::string& side) {
    Json foot = {{"name", "Foot." + side}, {"children", Json::array({ChunkSensor()})}};
    Json lower = {{"name", "LowerLeg." + side}, {"children", Json::array({foot})}};
    return {{"name", "UpperLeg." + side}, {"children", Json::array({lower})}};
}

std::string SensorPath(const char* side) {
    const std::string s = side;
    return "Body/Skeleton/Hips/UpperLeg." + s + "/LowerLeg." + s + "/Foot." + s + "/ChunkSensor";
}

// A look: garments as {part, stored index} (stored index 1 wears the first preset of the list).
Json GenderData(int head, std::initializer_list<std::pair<const char*, int>> garments) {
    Json elements = Json::array();
    for (const auto& [part, index] : garments) elements.push_back({{"PartType", part}, {"Index", index}});
    return {{"Elements", elements}, {"HeadIndex", head}};
}

Json Preset(const char* gender, const char* skin, const Json& look) {
    return {{"GenderData", look}, {"Gender", gender}, {"SkinColor", skin}};
}

}  // namespace

Json PlayerTemplate(const Json& catalogue, const Json& femaleBody) {
    Json femaleModel;
    for (const Json& child : femaleBody.at("children"))
        if (child.at("name") == "Model") femaleModel = child;
    femaleModel["name"] = "FemaleModel";
    femaleModel["active"] = false;  // the look shows one model at a time
    PrefixRefs(femaleModel, "Body/");
    femaleModel["components"] = Json::array({GenderCustomization(catalogue, "Female", "FemaleModel")});

    // The instance reaches into the body by name: components are added to the objects it names.
    Json skeleton = {
        {"name", "Skeleton"},
        {"components", Json::array({{{"type", "CharacterRagdoll"}, {"ImpulseTarget", Ref("Body/Skeleton/Hips")}}})},
        {"children", Json::array({{{"name", "Hips"}, {"children", Json::array({LegWithSensor("L"), LegWithSensor("R")})}}})}};
    Json capsule = {{"name", "TriggerCapsule"},
                    {"components",
                     Json::array({{{"type", "PlayerCapsuleCollisionTrigger"},
                                   {"CollisionLayerMask", Json::array({"Obstacle", "NPC"})},
                                   {"FinishMarkerLayerMask", Json::array({"FinishMark"})},
                                   {"Collider", Ref("Body/TriggerCapsule")}}})}};
    Json maleModel = {{"name", "Model"},
                      {"components", Json::array({GenderCustomization(catalogue, "Male", "Model")})}};
    Json body = {{"template", "characters/male.json"},
                 {"name", "Body"},
                 {"children", Json::array({skeleton, capsule, maleModel, femaleModel})}};

    Json components = Json::array({
        {{"type", "Animator"}, {"Controller", "animations/player.controller.json"}, {"ApplyRootMotion", true}},
        {{"type", "Player"},
         {"LeftFootCollider", Ref(SensorPath("L"))},
         {"RightFootCollider", Ref(SensorPath("R"))},
         {"MaxHealth", 2},
         {"CurrentHealth", 2},
         {"ControlSmoothTime", 0.3},
         {"NormalizeJoystickInput", false},
         {"SplashSound", {{"Clip", "sounds/splash.wav"}, {"Volume", 0.8}}},
         {"BumpSound", {{"Clip", "sounds/hit.wav"}, {"Volume", 0.7}}}},
        {{"type", "PlayerCustomization"},
         {"MaleCustomization", Ref("Body/Model")},
         {"FemaleCustomization", Ref("Body/FemaleModel")},
         // A fresh install wears a red tee, jeans and sneakers, and she a summer dress with sandals.
         {"CurrentCustomizationData",
          {{"MaleCustomizationData", GenderData(0, {{"TShirt", 1}, {"Pants", 1}, {"Shoes", 1}})},
           {"FemaleCustomizationData", GenderData(1, {{"TShirt", 2}, {"Shoes", 4}, {"Accessory", 2}})},
           {"SelectedGender", "Male"},
           {"SelectedSkinColor", "White"}}}},
        // The first levels' looks where the game dresses him; later levels draw one of their own.
        {{"type", "PlayerCustomizationPresets"},
         {"FirstLevelsPresets",
          Json::array({Preset("Male", "White",
                              GenderData(0, {{"Hat", 1}, {"TShirt", 1}, {"Pants", 1}, {"Shoes", 1}})),
                       Preset("Female", "Black",
                              GenderData(1, {{"TShirt", 2}, {"Pants", 0}, {"Shoes", 4}, {"Accessory", 2}})),
                       Preset("Male", "Black",
                              GenderData(3, {{"Hat", 0}, {"TShirt", 2}, {"Pants", 3}, {"Shoes", 2},
                                             {"Accessory", 1}}))})}},
        {{"type", "Outline"}, {"OutlineColor", "#FFFFFF"}, {"OutlineWidth", 5}},
    });
    return {{"name", "Player"}, {"components", components}, {"children", Json::array({body})}};
}

}  // namespace tipsy::characters
