/*
 * Keeps the water tiles around the camera and the sea's colour matched to the level. Awake stores
 * the light's colour before anything can tint it, and Start finds the grid and hands it to the
 * tiles. Each Update then turns the camera position into a cell, reassigns tiles that fell outside
 * the block around it, and pushes the current colour to the material, light and fog. Only cells
 * are assigned here; the tiles move themselves later in the frame.
 */
#include "game/water/WaterController.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialJson.h"
#include "game/levels/LevelHost.h"

namespace Classes::Impl::Water {

using engine::Vector2Int;

void WaterController::WaterColor::Describe(engine::FieldTable<WaterColor>& t) {
    t.Field("Type", &WaterColor::Type);
    t.Field("Color", &WaterColor::Color);
    t.Field("Gradient", &WaterColor::Gradient);
    t.Field("GradientSpeed", &WaterColor::GradientSpeed);
    t.Field("HasCustomLightColor", &WaterColor::HasCustomLightColor);
    t.Field("CustomLightColor", &WaterColor::CustomLightColor);
}

engine::Color WaterController::WaterColor::GetColor() const {
    if (IsGradient())
        return Gradient.Evaluate(
            engine::Mathf::PingPong(engine::Time::realtimeSinceStartup() * GradientSpeed, 1));
    return Color;
}

void WaterController::Describe(engine::FieldTable<WaterController>& t) {
    t.Field("WaterMaterial", &WaterController::WaterMaterial);
    t.Field("Colors", &WaterController::Colors);
    t.Field("FirstColorLevels", &WaterController::FirstColorLevels);
    t.Field("Light", &WaterController::Light);
    t.Field("TestColorOnly", &WaterController::TestColorOnly);
    t.Field("TestColor", &WaterController::TestColor);
    t.Field("Tiles", &WaterController::Tiles);
    t.Field("Environment", &WaterController::Environment);
}

// Falls back to 0 without a host or its callback, which selects the first colour.
int WaterController::SpawnedLevelNumber() {
    Levels::LevelHost* host = Levels::LevelHost::Find();
    return host && host->SpawnedLevelNumber ? host->SpawnedLevelNumber() : 0;
}

const engine::Transform* WaterController::CameraTransform() {
    Levels::LevelHost* host = Levels::LevelHost::Find();
    // The host's answer is final even when null; the tiles then stay where they are.
    if (host && host->CameraTransform) return host->CameraTransform();
    engine::Camera* camera = engine::Camera::main();
    return camera ? camera->transform() : nullptr;
}

const WaterController::WaterColor* WaterController::CurrentColor() const {
    if (TestColorOnly) return &TestColor;
    if (Colors.empty()) return nullptr;
    int n = SpawnedLevelNumber();
    if (n < FirstColorLevels) return &Colors[0];
    // The index is the level number itself, not counted from the end of the opening levels: with
    // five colours, level 2 takes Colors[2] and level 7 takes it again.
    return &Colors[engine::Mathf::RepeatIndex(n, Colors.size())];
}

void WaterController::UpdateColor(bool /*force*/) {
    const WaterColor* current = CurrentColor();
    if (!current) return;
    engine::Color c = current->GetColor();
    if (WaterMaterial) {
        WaterMaterial->SetColor("_Color", c);
        WaterMaterial->SetColor("_DeepColor", c);
    }
    // Returning to the stored colour keeps one level's custom light from lingering into the next.
    if (Light) Light->Color = current->HasCustomLightColor ? current->CustomLightColor : defaultLight;
    if (Environment) {
        const engine::Color deep = DeepColorOf(c);
        Environment->FogColor = deep;
        if (engine::Camera* camera = engine::Camera::main()) camera->BackgroundColor = deep;
    }
}

engine::Color WaterController::DeepColorOf(engine::Color c) const {
    if (!WaterMaterial || !WaterMaterial->HasProperty("_DeepTint")) return c;
    const engine::Color tint = WaterMaterial->GetColor("_DeepTint");
    // Multiplies channel by channel and forces full opacity: 0.8 green under a 0.5 tint becomes
    // 0.4. Without the tint property the colour passes through unchanged.
    return engine::Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, 1);
}

void WaterController::InitializeColor() {
    if (Light) defaultLight = Light->Color;
}

void WaterController::InitializeTiles() {
    gridLayout = gameObject()->GetComponentInChildren<engine::GridLayout>();
    for (auto& tile : Tiles)
        if (tile) tile->setGrid(gridLayout.get());
}

void WaterController::UpdateTiles() {
    if (const engine::Transform* camera = CameraTransform()) UpdateTiles(camera);
}

void WaterController::UpdateTiles(const engine::Transform* pivot) {
    if (!pivot || !gridLayout) return;
    engine::Vector3Int cell = gridLayout->WorldToCell(pivot->position());
    // The block is centred one row further along grid y: a camera in cell (4, 2) gives centre (4,
    // 3), so rows 2 to 4 are covered and its own row is the lowest.
    UpdateTiles(Vector2Int(cell.x, cell.y + 1));
}

std::vector<Vector2Int> WaterController::TargetCells(Vector2Int p) {
    // The centre comes first, so it is the first to be filled if there are too few tiles.
    return {{p.x, p.y},         {p.x - 1, p.y},     {p.x + 1, p.y}, {p.x - 1, p.y + 1}, {p.x + 1, p.y + 1},
            {p.x + 1, p.y - 1}, {p.x - 1, p.y - 1}, {p.x, p.y - 1}, {p.x, p.y + 1}};
}

// Tiles already on a wanted cell stay put. Moving the pivot from (0, 0) to (1, 0) with nine placed
// tiles frees the three at x = -1, which go to x = 2.
void WaterController::UpdateTiles(Vector2Int pivotCell) {
    const std::vector<Vector2Int> targets = TargetCells(pivotCell);
    auto isTarget = [&](Vector2Int c) {
        return std::find(targets.begin(), targets.end(), c) != targets.end();
    };

    std::vector<WaterTile*> freeTiles;
    for (auto& ref : Tiles) {
        WaterTile* tile = ref.get();
        if (tile && (!tile->IsPositionated() || !isTarget(tile->Position))) freeTiles.push_back(tile);
    }
    std::vector<Vector2Int> missing;
    for (Vector2Int cell : targets) {
        bool occupied = std::any_of(Tiles.begin(), Tiles.end(), [&](const engine::Ref<WaterTile>& t) {
            return t && t->IsPositionated() && t->Position == cell;
        });
        // Only unoccupied cells are handed out, so a move never stacks two tiles on one cell.
        if (!occupied) missing.push_back(cell);
    }
    // Stops at the shorter list: spare tiles keep their old cells, and cells without a tile stay
    // empty until a later call.
    for (size_t k = 0; k < missing.size() && k < freeTiles.size(); ++k) {
        freeTiles[k]->Position = missing[k];
        freeTiles[k]->setIsPositionated(true);
    }
}

void WaterController::Awake() {
    InitializeColor();
}

void WaterController::Start() {
    InitializeTiles();
}

void WaterController::Update() {
    UpdateTiles();
    UpdateColor(false);
}

}  // namespace Classes::Impl::Water

TIPSY_COMPONENT(Classes::Impl::Water::WaterController);
