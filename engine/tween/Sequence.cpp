/*
 * Forwards the chained building calls of a sequence handle to the SequenceCore behind it, which
 * places the items, keeps them in time order and refuses what cannot go in. The handle holds its
 * core weakly, so each call locks it first and does nothing when it is gone. The same handle comes
 * back either way, so a refused step does not break the chain.
 */
#include "engine/tween/Sequence.h"

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

std::string Text(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

std::shared_ptr<detail::SequenceCore> AsSequence(const std::weak_ptr<detail::TweenCore>& core) {
    return std::dynamic_pointer_cast<detail::SequenceCore>(core.lock());
}

}  // namespace

Sequence Sequence::Create() {
    return Sequence(
        TweenManager::Launch(std::make_shared<detail::SequenceCore>(), nullptr, "Sequence.Create"));
}

Sequence Sequence::Create(Scene& scene) {
    return Sequence(
        TweenManager::Launch(std::make_shared<detail::SequenceCore>(), &scene, "Sequence.Create"));
}

Sequence& Sequence::Append(const Tween& tween) {
    if (auto s = AsSequence(core)) s->Insert(s->EndOfTimeline(), tween.core.lock(), "Append");
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    // Later intervals and callbacks at the end do not move this start time; before the first tween
    // it is 0.
    if (auto s = AsSequence(core)) s->Insert(s->LastTweenStart(), tween.core.lock(), "Join");
    return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& tween) {
    if (auto s = AsSequence(core)) {
        // This only reports; the core does the clamping to 0.
        if (atTime < 0)
            Log::Error("Sequence.Insert: the time must not be negative, got " + Text(atTime) +
                       "; placed at 0");
        s->Insert(atTime, tween.core.lock(), "Insert");
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto s = AsSequence(core);
    // An interval is just a larger Duration, with no item of its own: at 2 s, adding 0.5 makes the
    // next Append start at 2.5. Zero and negative values are dropped, as shrinking could leave
    // items past the end.
    if (s && s->Editable("AppendInterval") && seconds > 0) s->Duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto s = AsSequence(core);
    if (s && s->Editable("PrependInterval")) s->Prepend(seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto s = AsSequence(core)) s->InsertCallback(s->EndOfTimeline(), std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (auto s = AsSequence(core)) s->InsertCallback(atTime, std::move(callback));
    return *this;
}

}  // namespace engine
