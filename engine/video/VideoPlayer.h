// Stands in for a video player: plays a sequence of pictures, or one of the built-in drawn animations, on its
// object, with play, pause, stop, looping and playback speed. The current picture is exposed as RGBA pixels
// with a version that changes whenever the picture does, for the renderer or UI to upload as a texture.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/video/VideoFrame.h"

namespace engine {

class ProceduralVideo;

// The picture a video player shows: width × height RGBA pixels, row 0 at the bottom. Version grows by one at
// every new picture and never repeats for a player, so a reader uploads only when it changed.
struct VideoImage {
    int Width = 0;
    int Height = 0;
    std::vector<Color32> Pixels;
    unsigned long Version = 0;
};

class VideoPlayer : public Behaviour {
public:
    std::vector<AssetRef<VideoFrame>> Frames;  // a picture sequence; all the same size
    // A built-in drawn animation ("hearts-loop", "confetti", "stars-burst"), played when Frames is empty.
    std::string Procedural;
    float FrameRate = 30;  // pictures per second, of the sequence or of the drawn animation
    int Width = 128;       // pixels of a drawn animation, 1..1024
    int Height = 128;
    bool IsLooping = true;
    bool PlayOnAwake = true;  // start whenever the player becomes enabled
    float PlaybackSpeed = 1;  // 1 is normal speed, 2 twice as fast, 0 holds the picture

    static void Describe(FieldTable<VideoPlayer>& t);

    // Starts from the beginning, or resumes a paused player. Refused, with an error line naming the object,
    // when there is nothing valid to play. The source fields are read here; later edits apply at the next
    // start.
    void Play();
    void Pause();
    // Stops, rewinds and drops the picture.
    void Stop();

    bool isPlaying() const { return playing; }
    bool isPaused() const { return paused; }
    // Seconds into the pass; playback runs on unscaled time.
    double time() const { return position; }
    void setTime(double seconds);
    long frame() const { return shownFrame; }  // -1 before the first picture
    long frameCount() const;
    // Seconds of one pass at a playback speed of 1; 0 when nothing can play.
    double length() const;
    // The current picture; null before Play and after Stop, as a texture that has not been made.
    const VideoImage* texture() const { return hasImage ? &image : nullptr; }

    // Called each time playback reaches the end of the pass (looping or not), with the player. A handler may
    // stop, restart or destroy the player.
    using LoopHandler = std::function<void(VideoPlayer&)>;
    int AddLoopPointReached(LoopHandler handler);
    void RemoveLoopPointReached(int id);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool Prepare();
    long FrameAt(double seconds) const;
    void Show(long index);
    void NotifyLoopPoint();

    std::vector<std::shared_ptr<const VideoFrame>> sequence;  // the frames that passed Prepare
    const ProceduralVideo* drawn = nullptr;
    float rate = 30;
    bool playing = false;
    bool paused = false;
    double position = 0;
    long startedFrame = -1;
    long shownFrame = -1;
    bool hasImage = false;
    VideoImage image;
    std::vector<std::pair<int, LoopHandler>> loopHandlers;
    int nextHandlerId = 1;
};

}  // namespace engine
