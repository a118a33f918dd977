// A marker on one edge of a chunk's floor: which side of the chunk it lies on and whether the walker may
// enter, leave or both through it; the arrow that shows the way on and the finish mark that ends a level.
// Also the small algebra of sides and side filters that joins and the level generator search with.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {
class SpriteRenderer;
}

namespace Classes::Impl::Levels {

class Chunk;

// Left towards -X, Right towards +X, Top towards +Z, Bottom towards -Z.
enum class ChunkConnectionSide : std::int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

enum class ChunkConnectionType : std::int32_t {
    InOut = 0,  // entry or exit
    In = 1,     // entry only
    Out = 2,    // exit only
};

// Not bit flags: Horizontal matches Left and Right, Vertical Top and Bottom, Random every side.
enum class ChunkConnectionSideFilter : std::int32_t {
    Left = 0,
    Right = 1,
    Top = 2,
    Bottom = 3,
    Horizontal = 4,
    Vertical = 5,
    Random = 6,
};

class ChunkConnection : public engine::Behaviour {
public:
    // World height of every arrow and every finish mark, whatever the chunk's height: the floor tops are
    // there.
    static constexpr float TriangleWorldY = 11.50041f;
    static constexpr float FinishMarkWorldY = 11.57341f;

    ChunkConnectionType Type = ChunkConnectionType::InOut;
    ChunkConnectionSide Side = ChunkConnectionSide::Left;
    // The authoring step AlignToFloorBoundsIfNeeded may move this connection onto the floor's edge.
    bool AlignToFloorBounds = true;
    // Length (world units) and colour of the editing guide line through the connection along its side
    // (GetGizmoLine); the running game draws no guides.
    static inline float gizmosWidth = 5;
    static inline engine::Color gizmosColor = engine::Color(0, 0, 1, 1);
    // The arrow; when empty at creation, the sprite renderer of the direct child named "Triangle".
    engine::Ref<engine::SpriteRenderer> Triangle;
    float TriangleOffset = 0;           // world units: extra inward distance of the arrow from the connection
    float TriangleAnimDistance = 0.4f;  // world units the arrow bobs inwards
    float TriangleAnimTime = 0.4f;      // seconds of one bob
    engine::Ease TriangleAnimEase = engine::Ease::InOutSine;
    // The finish marker (a trigger on the finish-marker layer); inactive unless this connection ends the
    // level.
    engine::Ref<engine::GameObject> FinishMark;
    engine::Ref<engine::GameObject> FinishMarkAnchor;  // where the finish marker stands (its X and Z)
    float FinishMarkCircleRotation = 0;                // degrees per second of the marker's circle
    engine::Ref<engine::Transform> FinishMarkCircle;

    static void Describe(engine::FieldTable<ChunkConnection>& t);

    // The owning chunk: the nearest Chunk on this object or its ancestors, cached.
    Levels::Chunk* Chunk() const;

    // ---- side algebra ----
    static bool IsHorizontalSide(ChunkConnectionSide s);
    static bool IsVerticalSide(ChunkConnectionSide s);
    static ChunkConnectionSide GetOppositeSide(ChunkConnectionSide s);
    static ChunkConnectionSideFilter GetOppositeSideAsFilter(ChunkConnectionSide s);
    // The filter of the same value for the four sides; Random for anything else.
    static ChunkConnectionSideFilter SideToFilter(ChunkConnectionSide s);
    // -1 for Left and Bottom, +1 for Right and Top.
    static int GetSideMultiplier(ChunkConnectionSide s);
    // The X and Z components of the side's outward direction.
    static int GetHorizontalMultiplier(ChunkConnectionSide s);
    static int GetVerticalMultiplier(ChunkConnectionSide s);
    static bool IsFiltered(ChunkConnectionSideFilter filter, ChunkConnectionSide s);
    // Whether the chunk of cIn may be joined, entering through cIn, to the chunk of cOut, leaving it through
    // cOut. The first failing test decides and, when asked, writes its warning.
    static bool ValidateChunksConnection(const ChunkConnection* cOut, const ChunkConnection* cIn,
                                         bool logWarningIfFails);

    bool IsFiltered(ChunkConnectionSideFilter f) const;
    // A request for In accepts In and InOut, one for Out accepts Out and InOut, one for InOut every type.
    bool IsFiltered(ChunkConnectionType t, ChunkConnectionSideFilter f) const;

    // Shows the arrow placed inwards of the connection and bobbing, or hides it.
    void SetTriangleVisible(bool visible);
    void DestroyTriangleTweenIfNeeded();
    void SetFinishMarkVisible(bool visible);
    void UpdateFinishMarkRotationIfNeeded();
    // Y rotation in degrees of a character standing on this connection facing into the chunk.
    float GetPlayerSpawnRotation() const;
    // Authoring: puts the connection on the edge of its chunk's floor, on its side.
    void AlignToFloorBoundsIfNeeded();
    // Authoring: shows the arrow and names the object "Connection-<Side>-<Type>" when it belongs to a chunk;
    // tools call it after changing a connection's values.
    void OnValidate();
    // Authoring: the ends of the line drawn through the connection along its side (gizmosWidth long).
    void GetGizmoLine(engine::Vector3& from, engine::Vector3& to) const;

    const engine::Tween& TriangleTween() const { return triangleTween; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FindTriangleIfNeeded();

    mutable engine::Ref<Levels::Chunk> chunk;
    engine::Tween triangleTween;
};

}  // namespace Classes::Impl::Levels

TIPSY_ENUM_NAMES(Classes::Impl::Levels::ChunkConnectionSide,
                 {Classes::Impl::Levels::ChunkConnectionSide::Left, "Left"},
                 {Classes::Impl::Levels::ChunkConnectionSide::Right, "Right"},
                 {Classes::Impl::Levels::ChunkConnectionSide::Top, "Top"},
                 {Classes::Impl::Levels::ChunkConnectionSide::Bottom, "Bottom"});
TIPSY_ENUM_NAMES(Classes::Impl::Levels::ChunkConnectionType,
                 {Classes::Impl::Levels::ChunkConnectionType::InOut, "InOut"},
                 {Classes::Impl::Levels::ChunkConnectionType::In, "In"},
                 {Classes::Impl::Levels::ChunkConnectionType::Out, "Out"});
TIPSY_ENUM_NAMES(Classes::Impl::Levels::ChunkConnectionSideFilter,
                 {Classes::Impl::Levels::ChunkConnectionSideFilter::Left, "Left"},
                 {Classes::Impl::Levels::ChunkConnectionSideFilter::Right, "Right"},
                 {Classes::Impl::Levels::ChunkConnectionSideFilter::Top, "Top"},
                 {Classes::Impl::Levels::ChunkConnectionSideFilter::Bottom, "Bottom"},
                 {Classes::Impl::Levels::ChunkConnectionSideFilter::Horizontal, "Horizontal"},
                 {Classes::Impl::Levels::ChunkConnectionSideFilter::Vertical, "Vertical"},
                 {Classes::Impl::Levels::ChunkConnectionSideFilter::Random, "Random"});
