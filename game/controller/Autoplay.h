// Plays the whole game by itself: the autopilot's thumb starts each level from the main menu and steers the
// player; this taps the failed screen's restart and the completed screen's continue buttons as a player
// would, a moment after they show, and keeps the run's record (levels completed, stars, deaths by cause and
// by chunk template). With Levels > 0 it ends the run once that many levels were completed.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"

namespace Classes::Impl::Autopilot {
class Autopilot;
class Thumb;
}  // namespace Classes::Impl::Autopilot

namespace Classes::Impl {

class Autoplay : public engine::Behaviour {
public:
    engine::Ref<Autopilot::Autopilot> Autopilot;  // the scene's autopilot when left empty
    int Levels = 0;           // levels to complete before the run ends; 0 plays on
    float ButtonWait = 0.6f;  // seconds a screen's button is shown before the tap
    int PointerId = 12;       // the finger that taps buttons

    struct LevelRecord {
        int Number = 0;
        int Deaths = 0;
        int Stars = 0;
        float Seconds = 0;  // of game time from the first touch to the finish
    };
    struct Record {
        std::vector<LevelRecord> Completed;
        std::map<std::string, int> DeathsByReason;
        std::map<std::string, int> DeathsByChunk;  // by chunk template
        int Deaths = 0;
    };

    static void Describe(engine::FieldTable<Autoplay>& t);

    Autoplay();
    ~Autoplay() override;

    const Record& Played() const { return record; }
    int StarsTotal() const;
    // The record as text lines and as JSON, with the run's frames and times added by the caller.
    std::string Report() const;
    engine::Json ReportJson() const;

    void Start() override;
    void Update() override;

private:
    void Observe();
    bool TapButtonOf(engine::Behaviour* screen);

    std::unique_ptr<Autopilot::Thumb> thumb;
    Record record;
    int tapFrames = 0;  // frames the tap has been held
    float shownFor = 0;
    int currentDeaths = 0;
    float startedAt = -1;
    bool observing = false;
};

}  // namespace Classes::Impl
