#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

SequenceCore::SequenceCore() {
    // A sequence plays its timeline evenly unless told otherwise; its tweens carry their own eases.
    EaseType = Ease::Linear;
}

bool SequenceCore::Editable(std::string_view operation) const {
    if (Killed) return false;
    if (Updated) {
        Log::Error("Sequence." + std::string(operation) +
                   ": the sequence is already playing; build it before its first update");
        return false;
    }
    return true;
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& tween, std::string_view operation) {
    if (!Editable(operation)) return false;
    std::string where = "Sequence." + std::string(operation) + ": ";
    if (!tween || tween->Killed) {
        Log::Error(where + "the tween is not alive");
        return false;
    }
    if (tween->Nested) {
        Log::Error(where + "the tween is already in a sequence");
        return false;
    }
    if (tween->Updated) {
        Log::Error(where + "the tween is already playing on its own");
        return false;
    }
    for (const TweenCore* p = this; p; p = p->Parent) {
        if (p == tween.get()) {
            Log::Error(where + "a sequence cannot hold itself");
            return false;
        }
    }
    if (tween->Loops < 0) {
        Log::Warning(where + "a tween that loops for ever cannot be nested; it plays one loop");
        tween->Loops = 1;
    }
    if (tween->SpeedBased) {
        Log::Warning(where + "a nested tween cannot be speed-based; its speed is read as a duration");
        tween->SpeedBased = false;
    }
    at = std::max(0.0, at);
    tween->Nested = true;
    tween->Parent = this;
    Item item{at, tween->Span(), tween, nullptr};
    auto pos =
        std::upper_bound(items.begin(), items.end(), at, [](double t, const Item& i) { return t < i.Start; });
    items.insert(pos, std::move(item));
    Duration = static_cast<float>(std::max<double>(Duration, at + tween->Span()));
    lastTweenStart = at;
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    if (!Editable("InsertCallback")) return;
    at = std::max(0.0, at);
    auto pos =
        std::upper_bound(items.begin(), items.end(), at, [](double t, const Item& i) { return t < i.Start; });
    items.insert(pos, Item{at, 0, nullptr, std::move(callback)});
    Duration = static_cast<float>(std::max<double>(Duration, at));
}

void SequenceCore::Prepend(double seconds) {
    if (seconds <= 0) return;
    for (Item& i : items) i.Start += seconds;
    lastTweenStart += seconds;
    Duration = static_cast<float>(Duration + seconds);
}

void SequenceCore::AddIncrement() {
    for (Item& i : items)
        if (i.Tween) i.Tween->AddIncrement();
}

void SequenceCore::Render(int loop, double pos) {
    double d = Duration;
    double t = d > 0 ? pos / d : 1;
    if (Loop == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    if (EaseType != Ease::Linear)
        t = std::clamp(static_cast<double>(EaseAt(static_cast<float>(t))), 0.0, 1.0);
    MoveTo(t * d);
}

// Going forwards, an item at time c > 0 is reached at c - epsilon, so that a frame sum a rounding error short
// of c still counts; going backwards, at c + epsilon. A callback fires when the playhead crosses it (or, at
// 0, as soon as the timeline is entered), so turning round at either end does not fire it twice.
void SequenceCore::MoveTo(double to) {
    const unsigned generation = Generation;
    auto interrupted = [&] { return Killed || Generation != generation; };
    const double from = playhead;

    if (to >= from) {
        for (Item& item : items) {
            double at = std::max(0.0, item.Start - TweenTimeEpsilon);
            if (at > to) break;
            if (item.Callback) {
                if (at <= from) continue;
                playhead = at;
                std::function<void()> fn = item.Callback;
                fn();
                if (interrupted()) return;
                continue;
            }
            TweenCore& child = *item.Tween;
            if (child.Killed) continue;
            double local = std::clamp(to - item.Start, 0.0, item.Span);
            if (to >= item.Start + item.Span - TweenTimeEpsilon) local = item.Span;
            if (child.Updated && local == child.Position) continue;
            child.GoTo(local, false);
            if (interrupted()) return;
        }
    } else {
        for (size_t n = items.size(); n-- > 0;) {
            Item& item = items[n];
            double at = item.Start + TweenTimeEpsilon;
            if (item.Callback) {
                if (at >= from || at < to) continue;
                playhead = item.Start;
                std::function<void()> fn = item.Callback;
                fn();
                if (interrupted()) return;
                continue;
            }
            TweenCore& child = *item.Tween;
            if (child.Killed || !child.Updated) continue;
            double local = std::clamp(to - item.Start, 0.0, item.Span);
            if (local == child.Position) continue;
            child.GoTo(local, false);
            if (interrupted()) return;
        }
    }
    playhead = to;
}

void SequenceCore::BeginLoop(int /*loop*/) {
    switch (Loop) {
        case LoopType::Restart:
            RewindChildren(true);
            break;
        case LoopType::Incremental:
            // Values stay where the loop left them; each tween picks up one loop's change further on.
            AddIncrement();
            RewindChildren(false);
            break;
        case LoopType::Yoyo:
            break;  // the playhead turns round where it is
    }
}

void SequenceCore::RestoreStart() {
    RewindChildren(true);
}

void SequenceCore::RewindChildren(bool restoreValues) {
    // Latest first, so that where several tweens drive one value the earliest start value is the one left.
    for (size_t n = items.size(); n-- > 0;) {
        if (!items[n].Tween) continue;
        TweenCore& child = *items[n].Tween;
        if (child.Killed) continue;
        child.Rewind(restoreValues);
        child.Updated = false;
    }
    playhead = -1;
}

void SequenceCore::KillChildren(bool silently) {
    for (Item& i : items) {
        if (!i.Tween) continue;
        if (silently) {
            i.Tween->KillSilently();
        } else {
            // Completion has already run (or was not asked for); what is left is the kill notice.
            i.Tween->Kill(false);
        }
    }
}

}  // namespace engine::detail
