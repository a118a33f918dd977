// Quality settings: the shadow map grows with the picture it is seen in, so that a filtered shadow edge
// spans about as many pixels at 1080 x 1920 as at 540 x 960.
#include <gtest/gtest.h>

#include "engine/render/QualitySettings.h"

using namespace engine;

namespace {

struct MapCase {
    int Level;
    int Pixels;  // the picture's longer side
    int Side;
};

TEST(QualitySettings, TheShadowMapDoublesWithThePictureUpToHigh) {
    const int before = QualitySettings::GetQualityLevel();
    const MapCase cases[] = {
        {1, 960, 1024}, {1, 1280, 1024}, {1, 1920, 2048}, {1, 3840, 2048}, {2, 960, 2048},
        {2, 1920, 2048}, {2, 3840, 2048}, {0, 960, 512},  {0, 1920, 1024}, {0, 3840, 2048},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Level) + " at " + std::to_string(c.Pixels));
        QualitySettings::SetQualityLevel(c.Level);
        EXPECT_EQ(QualitySettings::shadowMapSize(c.Pixels), c.Side);
    }
    QualitySettings::SetQualityLevel(before);
}

}  // namespace
