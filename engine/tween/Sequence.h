// A handle to a sequence: tweens and callbacks laid out on one timeline that plays, loops and ends as one
// tween. Build it in the frame it is created (before its first update); nested tweens then belong to it.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Scene;

// An obstacle's slide out and back, for ever:
//
//   moveSequence = Sequence::Create()
//       .Insert(0, TweenTransform::LocalMove(t, p0 + offset, inTime).SetEase(inEase))
//       .Insert(inTime + wait, TweenTransform::LocalMove(t, p0, outTime).SetEase(outEase))
//       .AppendInterval(wait)
//       .SetLoops(-1, LoopType::Restart);
class Sequence : public TweenControls<Sequence> {
public:
    // An empty handle: not active, every call a no-op.
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::TweenCore> c) : TweenControls(std::move(c)) {}

    // An empty sequence in the active scene (or the given one); with nothing in it, it ends on its first
    // update.
    static Sequence Create();
    static Sequence Create(Scene& scene);

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start time of the tween appended, joined or inserted last.
    Sequence& Join(const Tween& tween);
    // At `atTime` seconds into the timeline; the timeline grows when the tween ends past it.
    Sequence& Insert(float atTime, const Tween& tween);
    // Empty time at the end, or at the start (moving everything else later).
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    // Runs on the first update whose playhead reaches the end of the timeline as it is now, or `atTime`.
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // The sequence as a plain tween handle (to nest it, or to keep it with other tween handles).
    operator Tween() const { return Tween(core); }
};

extern template class TweenControls<Sequence>;

}  // namespace engine
