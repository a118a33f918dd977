/*
 * Checks the table of layer names and the bit masks built from it. Names are set through Layers
 * and looked up through LayerMask, so both work on the same shared table, and the fixture resets
 * it around each test. Lookups that find nothing return -1 or an empty string, while bad
 * registrations and unknown names in a mask are logged as errors.
 */
#include "engine/core/LayerMask.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The registry is process-wide, so each test starts from and leaves the built-in names.
class LayerMaskTest : public testing::Test {
protected:
    void SetUp() override { Layers::Reset(); }
    void TearDown() override { Layers::Reset(); }
};

TEST_F(LayerMaskTest, BuiltInLayers) {
    struct Case {
        int index;
        const char* name;
    };
    const Case cases[] = {
        {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.index);
        EXPECT_EQ(LayerMask::LayerToName(c.index), c.name);
    }
    // Layer 3 is in range but unnamed, and it gives the same empty string as an index outside
    // 0..31.
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::NameToLayer("Floor"), -1);
    // An empty name finds nothing, even though unnamed layers read back as empty.
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
}

TEST_F(LayerMaskTest, ContentNamedLayersAndMasks) {
    Layers::SetName(8, "Floor");
    Layers::SetName(31, "Player");
    EXPECT_EQ(LayerMask::NameToLayer("Floor"), 8);
    EXPECT_EQ(LayerMask::GetMask({"Floor", "Water"}), (1 << 8) | (1 << 4));
    const std::vector<std::string> names = {"Player", "Default"};
    const LayerMask mask = LayerMask::GetMask(names);
    // Layer 31 occupies the sign bit, so the mask is negative as an int; the comparison is made on
    // unsigned values.
    EXPECT_EQ(static_cast<unsigned>(mask.value), (1u << 31) | 1u);
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_TRUE(mask.Contains(0));
    EXPECT_FALSE(mask.Contains(8));
    // Index 32 has no bit in the mask and must report false, not wrap round to layer 0.
    EXPECT_FALSE(mask.Contains(32));
    const int asInt = LayerMask(1 << 8);
    EXPECT_EQ(asInt, 256);

    // Setting an empty name releases the old one.
    Layers::SetName(8, "");
    EXPECT_EQ(LayerMask::NameToLayer("Floor"), -1);
}

TEST_F(LayerMaskTest, BadNamesAndIndicesAreLogged) {
    LogCapture capture;
    Layers::SetName(32, "Far");
    Layers::SetName(-1, "Neg");
    Layers::SetName(9, "Water");  // taken by layer 4
    // An unknown name is logged and skipped, and the known names still contribute their bits.
    EXPECT_EQ(LayerMask::GetMask({"Water", "Nope"}), 1 << 4);
    EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
    EXPECT_EQ(LayerMask::LayerToName(9), "");
    // The four errors are the two bad indices, the duplicate name and the unknown mask name. The
    // refused duplicate leaves layer 9 unnamed and layer 4 unchanged.
    EXPECT_EQ(capture.CountLevel(LogLevel::Error), 4);
    EXPECT_TRUE(capture.Contains("Layers.SetName: layer index 32 is out of range 0..31 (name \"Far\")"));
    EXPECT_TRUE(capture.Contains("layer 9 cannot be named \"Water\", layer 4 already has that name"));
    EXPECT_TRUE(capture.Contains("LayerMask.GetMask: no layer is named \"Nope\""));
}

}  // namespace
}  // namespace engine
