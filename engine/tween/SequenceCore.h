// The timeline of a sequence: nested tweens and callbacks placed at times, played forwards and (in yoyo
// loops) backwards. Owns its nested tweens; built through the Sequence handle before its first update.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::detail {

class SequenceCore : public TweenCore {
public:
    SequenceCore();

    // Places a tween `at` seconds into the timeline (the timeline grows to hold it). False, with an error
    // naming `operation`, when the tween cannot go in.
    bool Insert(double at, const std::shared_ptr<TweenCore>& tween, std::string_view operation);
    void InsertCallback(double at, std::function<void()> callback);
    // Moves everything later by `seconds`.
    void Prepend(double seconds);
    double EndOfTimeline() const { return Duration; }
    double LastTweenStart() const { return lastTweenStart; }
    // False, with an error naming `operation`, once the sequence has been given time.
    bool Editable(std::string_view operation) const;

    void AddIncrement() override;

protected:
    void Render(int loop, double pos) override;
    void BeginLoop(int loop) override;
    void RestoreStart() override;
    void KillChildren(bool silently) override;

private:
    struct Item {
        double Start = 0;
        double Span = 0;
        std::shared_ptr<TweenCore> Tween;  // or else a callback
        std::function<void()> Callback;
    };
    void MoveTo(double to);
    void RewindChildren(bool restoreValues);

    std::vector<Item> items;  // by start time; equal starts keep the order they were added in
    double playhead = -1;     // timeline position last shown; -1 before the first
    double lastTweenStart = 0;
};

}  // namespace engine::detail
