/*
 * Measures a rect transform from the x and y differences between its world corners. A rectangle
 * turned in the plane therefore gives the extent of one edge along an axis: a bottom edge 100 long
 * at 60 degrees measures 50 wide. A null ends in a log line and a zero result before any corner is
 * read.
 */
#include "framework/utils/extensions/RectTransformExtensions.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Classes::Core::Extensions {
namespace {

// GetWorldCorners order.
constexpr int kBottomLeft = 0, kTopLeft = 1, kTopRight = 2, kBottomRight = 3;

bool Present(const engine::RectTransform* t, const char* operation) {
    if (t) return true;
    engine::Log::Error(std::string("RectTransformExtensions.") + operation + ": the rect transform is null");
    return false;
}

}  // namespace

float GetWorldWidth(const engine::RectTransform* t) {
    if (!Present(t, "GetWorldWidth")) return 0;
    // The left and right edges, both taken along the bottom edge.
    const auto corners = t->GetWorldCorners();
    return std::fabs(corners[kBottomRight].x - corners[kBottomLeft].x);
}

float GetWorldHeight(const engine::RectTransform* t) {
    if (!Present(t, "GetWorldHeight")) return 0;
    const auto corners = t->GetWorldCorners();
    return std::fabs(corners[kBottomLeft].y - corners[kTopLeft].y);
}

engine::Rect GetWorldRect(const engine::RectTransform* t) {
    if (!Present(t, "GetWorldRect")) return {};
    const auto corners = t->GetWorldCorners();
    // The width is read off the top edge and the height off the right one, while the corner is
    // passed on with no minimum taken.
    return {corners[kBottomLeft].x, corners[kBottomLeft].y,
            std::fabs(corners[kTopRight].x - corners[kTopLeft].x),
            std::fabs(corners[kBottomRight].y - corners[kTopRight].y)};
}

}  // namespace Classes::Core::Extensions
