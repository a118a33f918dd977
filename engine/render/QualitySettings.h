// Rendering quality chosen for the device: shadow map resolution and softness, how far shadows reach and
// multisampling. Named levels set them together: "Low" (512, hard), "Medium" (1024, soft from four filtered
// reads, what a software renderer can afford), "High" (2048, soft from nine, 4 samples per pixel).
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ShadowResolution { Low = 512, Medium = 1024, High = 2048, VeryHigh = 4096 };
// Hard shadows take one filtered shadow-map read per pixel (a 2 x 2 texel blend), soft ones softShadowTaps().
enum class ShadowQuality { Disable, HardOnly, All };

class QualitySettings {
public:
    static ShadowResolution shadowResolution();
    static void setShadowResolution(ShadowResolution r);
    // The side of the shadow map drawn for a picture whose longer side has `pixels`. The resolution setting
    // holds for the game's own picture, about 960 pixels long; each doubling of the picture doubles the map
    // (up to High, or the setting if it is larger), so a shadow's filtered edge spans about as many pixels
    // on a large screen as on a small one instead of stepping.
    static int shadowMapSize(int pixels);
    static ShadowQuality shadows();
    static void setShadows(ShadowQuality quality);
    // Filtered reads per pixel of a soft shadow: 4 (a rotated grid) or 9 (a 3 x 3 grid, the widest edge).
    static int softShadowTaps();
    static void setSoftShadowTaps(int taps);
    // World units from the camera within which shadows are drawn.
    static float shadowDistance();
    static void setShadowDistance(float d);
    // Samples per pixel: 0 (off), 2, 4 or 8.
    static int antiAliasing();
    static void setAntiAliasing(int samples);

    static const std::vector<std::string>& names();
    static int GetQualityLevel();
    static void SetQualityLevel(int level);
};

}  // namespace engine
