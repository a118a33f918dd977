// Stands in for a video player: plays a sequence of pictures, or one of the built-in drawn animations, on its
// object, with play, pause, stop, looping and playback speed. The current picture is exposed as a texture
// with a version that changes whenever the picture does. Every picture of a pass is a texture of its own,
// made when playback starts, so a new picture costs no copying and a texture already on the GPU stays there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"
#include "engine/video/VideoFrame.h"

namespace engine {

class ProceduralVideo;

// The picture a video player shows: a width × height texture, row 0 at the bottom, shared with the player's
// other users; read it, never write it. Version grows by one at every new picture and never repeats for a
// player.
struct VideoImage {
    int Width = 0;
    int Height = 0;
    TexturePtr Picture;
    unsigned long Version = 0;

    // Reading them draws a drawn animation's picture if it was not yet.
    const std::vector<Color32>& Pixels() const { return Picture->Pixels(); }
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

    std::shared_ptr<const std::vector<TexturePtr>> pictures;  // one pass, from the frames or the animation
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
