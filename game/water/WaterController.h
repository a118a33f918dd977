// The sea: moves a fixed set of water tiles over the grid so that they always cover the 3 x 3 block of cells
// around the camera, and colours the tiles' shared material (and tints the scene's light) from a list of
// colours cycled by level number. Its object's height is the water height falls are measured against. With
// an Environment set, the scene's fog and the sky behind it take the sea's deep colour, so the horizon melts
// into the sea whatever the level's colour.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Gradient.h"
#include "engine/core/GridLayout.h"
#include "engine/core/Ref.h"
#include "engine/core/VectorInt.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "framework/flow/SingletonBehaviour.h"
#include "game/water/WaterTile.h"

namespace Classes::Impl::Water {

class WaterController : public Core::SingletonBehaviour<WaterController> {
public:
    class WaterColor {
    public:
        enum class WaterColorType : std::int32_t { Color = 0, Gradient = 1 };

        WaterColorType Type = WaterColorType::Color;
        engine::Color Color = engine::Color::white();
        engine::Gradient Gradient;
        float GradientSpeed = 1;  // gradient sweeps per second (there and back takes 2 / speed seconds)
        bool HasCustomLightColor = false;
        engine::Color CustomLightColor =
            engine::Color::white();  // the light's colour while this one is current

        static void Describe(engine::FieldTable<WaterColor>& t);

        bool IsColor() const { return Type == WaterColorType::Color; }
        bool IsGradient() const { return Type == WaterColorType::Gradient; }
        // A gradient runs back and forth on the real time since start-up; a plain colour is itself.
        engine::Color GetColor() const;
    };

    engine::MaterialPtr WaterMaterial;  // shared by every tile
    std::vector<WaterColor> Colors;     // cycled by level number
    int FirstColorLevels = 2;           // the first levels that all use Colors[0]
    engine::Ref<engine::Light> Light;   // the scene's main light
    bool TestColorOnly = false;         // design aid: always TestColor
    WaterColor TestColor;
    std::vector<engine::Ref<WaterTile>> Tiles;  // at least nine
    engine::Ref<engine::RenderSettings> Environment;  // optional: its fog follows the sea

    static void Describe(engine::FieldTable<WaterController>& t);

    // The colour in force for the level on screen; null when Colors is empty (and no test colour is used).
    const WaterColor* CurrentColor() const;
    // Applies the current colour to the material, the light and the fog (the flag changes nothing).
    void UpdateColor(bool force);
    void InitializeColor();
    void InitializeTiles();
    // Around the camera's transform (the camera controller's, else the main camera's).
    void UpdateTiles();
    void UpdateTiles(const engine::Transform* pivot);
    void UpdateTiles(engine::Vector2Int pivotCell);

    engine::GridLayout* grid() const { return gridLayout.get(); }
    engine::Color defaultLightColor() const { return defaultLight; }
    // The sea's deep colour for a colour of the list: the material's "_DeepTint" times it.
    engine::Color DeepColorOf(engine::Color c) const;

    // The nine cells around a pivot cell, in the order tiles are handed them.
    static std::vector<engine::Vector2Int> TargetCells(engine::Vector2Int pivotCell);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static int SpawnedLevelNumber();
    static const engine::Transform* CameraTransform();

    engine::Color defaultLight = engine::Color::white();
    engine::Ref<engine::GridLayout> gridLayout;
};

}  // namespace Classes::Impl::Water

TIPSY_ENUM_NAMES(Classes::Impl::Water::WaterController::WaterColor::WaterColorType,
                 {Classes::Impl::Water::WaterController::WaterColor::WaterColorType::Color, "Color"},
                 {Classes::Impl::Water::WaterController::WaterColor::WaterColorType::Gradient, "Gradient"});
