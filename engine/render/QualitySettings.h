// Rendering quality chosen for the device: shadow map resolution, how far shadows reach and multisampling.
// Named levels ("Low", "Medium", "High") set all three at once.
#pragma once

#include <string>
#include <vector>

namespace engine {

enum class ShadowResolution { Low = 512, Medium = 1024, High = 2048, VeryHigh = 4096 };

class QualitySettings {
public:
    static ShadowResolution shadowResolution();
    static void setShadowResolution(ShadowResolution r);
    static bool shadows();
    static void setShadows(bool on);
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
