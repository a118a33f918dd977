/*
 * Holds the current quality choices in one process-wide State that the getters read and the
 * setters change, without a lock. Numeric setters bring their input into the supported range
 * instead of failing. SetQualityLevel overwrites everything but the shadow distance, so single
 * settings must be changed after it.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    ShadowResolution resolution = ShadowResolution::High;
    ShadowQuality shadows = ShadowQuality::All;
    int softTaps = 9;
    float distance = 60;
    int samples = 4;
    int level = 2;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

ShadowResolution QualitySettings::shadowResolution() {
    return S().resolution;
}
void QualitySettings::setShadowResolution(ShadowResolution r) {
    S().resolution = r;
}
int QualitySettings::shadowMapSize(int pixels) {
    const int setting = static_cast<int>(S().resolution);
    const int largest = std::max(setting, static_cast<int>(ShadowResolution::High));
    int side = setting;
    // At Low, 512, a picture of 960 pixels keeps 512, one of 1920 gets 1024 and one of 3840 gets
    // 2048, where the limit stops it. Starting at 900 lets pictures slightly under twice 960 count
    // as doubled.
    for (int reference = 900; side < largest && pixels >= 2 * reference; reference *= 2) side *= 2;
    return side;
}

ShadowQuality QualitySettings::shadows() {
    return S().shadows;
}
void QualitySettings::setShadows(ShadowQuality quality) {
    S().shadows = quality;
}
int QualitySettings::softShadowTaps() {
    return S().softTaps;
}
void QualitySettings::setSoftShadowTaps(int taps) {
    S().softTaps = taps > 4 ? 9 : 4;
}
float QualitySettings::shadowDistance() {
    return S().distance;
}
void QualitySettings::setShadowDistance(float d) {
    S().distance = std::max(1.0f, d);
}
int QualitySettings::antiAliasing() {
    return S().samples;
}
void QualitySettings::setAntiAliasing(int samples) {
    // Rounds down to a supported count: 6 gives 4, and 1 or less gives 0.
    S().samples = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}

const std::vector<std::string>& QualitySettings::names() {
    static const std::vector<std::string> n{"Low", "Medium", "High"};
    return n;
}

int QualitySettings::GetQualityLevel() {
    return S().level;
}

void QualitySettings::SetQualityLevel(int level) {
    level = std::clamp(level, 0, 2);
    S().level = level;
    // Indexed by level, so the order must match names().
    static const ShadowResolution res[] = {ShadowResolution::Low, ShadowResolution::Medium,
                                           ShadowResolution::High};
    static const int samples[] = {0, 0, 4};
    S().resolution = res[level];
    S().samples = samples[level];
    // Stair-stepped shadow edges show at any screen size, so only the cheapest level keeps them hard.
    S().shadows = level == 0 ? ShadowQuality::HardOnly : ShadowQuality::All;
    S().softTaps = level == 2 ? 9 : 4;
}

}  // namespace engine
