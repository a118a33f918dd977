/*
 * Builds axis-aligned quads, pairing each corner with its texture coordinate in OverlayQuad's
 * order.
 */
#include "engine/render/OverlayBatch.h"

namespace engine {

OverlayQuad& OverlayBatch::AddRect(Rect p, Color tint, const Texture2D* texture, Rect uv) {
    OverlayQuad q;
    q.Corners[0] = {p.xMin(), p.yMin()};
    q.Corners[1] = {p.xMin(), p.yMax()};
    q.Corners[2] = {p.xMax(), p.yMax()};
    q.Corners[3] = {p.xMax(), p.yMin()};
    q.Uv[0] = {uv.xMin(), uv.yMin()};
    q.Uv[1] = {uv.xMin(), uv.yMax()};
    q.Uv[2] = {uv.xMax(), uv.yMax()};
    q.Uv[3] = {uv.xMax(), uv.yMin()};
    q.Tint = tint;
    q.Texture = texture;
    q.Shape = p;
    quads.push_back(q);
    // The reference points into the vector, so finish using it before the next quad is added.
    return quads.back();
}

}  // namespace engine
