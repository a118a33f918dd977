/*
 * Plays one pass of ready textures against the unscaled clock. Play has Prepare turn the source
 * fields into a picture list and a rate, then Update moves the position, wraps or ends the pass,
 * and picks the picture that FrameAt finds for that position. Show is the one place that publishes
 * a picture and raises its version. Loop handlers run in the middle of Update, so the state is
 * settled before they are called and checked again afterwards.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/video/PixelCanvas.h"
#include "engine/video/ProceduralVideo.h"

TIPSY_COMPONENT(engine::VideoPlayer);

namespace engine {
namespace {

constexpr float kDefaultRate = 30;
constexpr float kMaxRate = 240;
constexpr int kMaxSize = 1024;
// A frame that spans many passes (a long hitch) reports a few loop points, not hundreds.
constexpr int kMaxLoopReportsPerFrame = 4;

// %g drops trailing zeros, so a rate of 30 is logged as "30" and not "30.000000".
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::string Size(int w, int h) {
    return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

void VideoPlayer::Describe(FieldTable<VideoPlayer>& t) {
    t.Field("Frames", &VideoPlayer::Frames);
    t.Field("Procedural", &VideoPlayer::Procedural);
    t.Field("FrameRate", &VideoPlayer::FrameRate);
    t.Field("Width", &VideoPlayer::Width);
    t.Field("Height", &VideoPlayer::Height);
    t.Field("IsLooping", &VideoPlayer::IsLooping);
    t.Field("PlayOnAwake", &VideoPlayer::PlayOnAwake);
    t.Field("PlaybackSpeed", &VideoPlayer::PlaybackSpeed);
}

// Rebuilds the picture list, the rate and the drawn animation from the public fields; false means
// there is nothing to show. A list in Frames takes precedence, and if none of its entries is
// usable the result is false, without falling back to Procedural.
bool VideoPlayer::Prepare() {
    const std::string where = "VideoPlayer on \"" + name() + "\": ";
    pictures.reset();
    // length() asks the drawn animation first, so a pointer left from an earlier start would give
    // a frame sequence the wrong length.
    drawn = nullptr;
    rate = FrameRate;
    // Negating the range test also rejects NaN. The rate must end up above zero because length()
    // divides by it.
    if (!(FrameRate > 0 && FrameRate <= kMaxRate)) {
        Log::Error(where + "frame rate " + Number(FrameRate) + " is outside 0.." + Number(kMaxRate) +
                   "; using " + Number(kDefaultRate));
        rate = kDefaultRate;
    }
    if (!Frames.empty()) {
        std::vector<std::shared_ptr<const VideoFrame>> sequence;
        for (size_t i = 0; i < Frames.size(); ++i) {
            const AssetRef<VideoFrame>& f = Frames[i];
            const std::string label =
                "frame " + std::to_string(i) + (f.Path.empty() ? "" : " (\"" + f.Path + "\")");
            if (!f) {
                Log::Error(where + label + " has no picture; it is left out");
                continue;
            }
            // The first usable frame sets the size for the rest. Frames left out shorten the pass:
            // 10 entries with one dropped last 9 / 30 = 0.3 seconds at rate 30.
            if (!sequence.empty() &&
                (f->width() != sequence[0]->width() || f->height() != sequence[0]->height())) {
                Log::Error(where + label + " is " + Size(f->width(), f->height()) +
                           " but the first frame is " + Size(sequence[0]->width(), sequence[0]->height()) +
                           "; it is left out");
                continue;
            }
            sequence.push_back(f.Target);
        }
        if (sequence.empty()) {
            Log::Error(where + "none of its " + std::to_string(Frames.size()) + " frames can be shown");
            return false;
        }
        auto shown = std::make_shared<std::vector<TexturePtr>>();
        for (const auto& f : sequence) shown->push_back(f->texture());
        pictures = std::move(shown);
        return true;
    }
    if (Procedural.empty()) {
        Log::Error(where + "nothing to play (no frames and no procedural animation)");
        return false;
    }
    drawn = ProceduralVideo::Find(Procedural);
    if (!drawn) {
        std::string known;
        for (const auto& n : ProceduralVideo::Names()) known += (known.empty() ? "" : ", ") + n;
        Log::Error(where + "no procedural animation \"" + Procedural + "\" (known: " + known + ")");
        return false;
    }
    // Each side is clamped on its own, so 2000x0 is drawn as 1024x1.
    if (Width < 1 || Width > kMaxSize || Height < 1 || Height > kMaxSize) {
        Log::Error(where + "size " + Size(Width, Height) + " is outside 1.." + std::to_string(kMaxSize) +
                   "; using " + Size(std::clamp(Width, 1, kMaxSize), std::clamp(Height, 1, kMaxSize)));
    }
    pictures = drawn->Clip(std::clamp(Width, 1, kMaxSize), std::clamp(Height, 1, kMaxSize), rate);
    return true;
}

void VideoPlayer::Play() {
    if (playing) return;
    // Resuming keeps the position and the prepared pictures, so source fields edited during the
    // pause are not read here.
    if (paused) {
        paused = false;
        playing = true;
        startedFrame = Time::frameCount();
        return;
    }
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene || !scene->RunsLifecycle() || !isActiveAndEnabled()) {
        Log::Warning("VideoPlayer on \"" + name() + "\": cannot play while disabled or inactive");
        return;
    }
    if (!Prepare()) return;
    position = 0;
    playing = true;
    // Update skips the frame noted here, so the time of the frame in which playback starts is not
    // added to the position.
    startedFrame = Time::frameCount();
    Show(0);
}

void VideoPlayer::Pause() {
    if (!playing) return;
    playing = false;
    paused = true;
}

// The prepared pictures stay, so length() and frameCount() still answer after a stop. The image's
// Version is not reset either, which keeps it from repeating after a restart.
void VideoPlayer::Stop() {
    playing = paused = false;
    position = 0;
    shownFrame = -1;
    hasImage = false;
    image.Picture.reset();
}

// Seeking also works while paused. Without a current image only the position changes, and a fresh
// Play sets that back to 0.
void VideoPlayer::setTime(double seconds) {
    position = std::clamp(seconds, 0.0, length());
    if (hasImage) Show(FrameAt(position));
}

long VideoPlayer::frameCount() const {
    return pictures ? static_cast<long>(pictures->size()) : 0;
}

double VideoPlayer::length() const {
    // A drawn animation gives its own length, as a whole number of pictures divided by the rate
    // need not equal it.
    if (drawn) return drawn->length();
    if (pictures) return static_cast<double>(pictures->size()) / rate;
    return 0;
}

long VideoPlayer::FrameAt(double seconds) const {
    long count = frameCount();
    if (count == 0) return -1;
    // The clamp matters at the very end: with 60 pictures at rate 30, second 2.0 gives index 60,
    // which becomes 59.
    return std::clamp(static_cast<long>(std::floor(seconds * rate)), 0L, count - 1);
}

void VideoPlayer::Show(long index) {
    // Asking for the picture already shown leaves Version alone, so a new version means a new
    // picture was set.
    if (index < 0 || (hasImage && index == shownFrame)) return;
    if (!pictures || index >= static_cast<long>(pictures->size())) return;
    image.Picture = (*pictures)[static_cast<size_t>(index)];
    image.Width = image.Picture->width();
    image.Height = image.Picture->height();
    ++image.Version;
    hasImage = true;
    shownFrame = index;
}

int VideoPlayer::AddLoopPointReached(LoopHandler handler) {
    loopHandlers.emplace_back(nextHandlerId, std::move(handler));
    return nextHandlerId++;
}

void VideoPlayer::RemoveLoopPointReached(int id) {
    std::erase_if(loopHandlers, [id](const auto& h) { return h.first == id; });
}

void VideoPlayer::NotifyLoopPoint() {
    auto handlers = loopHandlers;  // a handler may add or remove handlers
    for (auto& [id, fn] : handlers)
        if (fn) fn(*this);
}

void VideoPlayer::OnEnable() {
    // A player added in code gets its source after AddComponent; only a configured one starts by itself.
    if (PlayOnAwake && (!Frames.empty() || !Procedural.empty())) Play();
}

// Stopping also clears a pause, so a player enabled again starts from the beginning instead of
// resuming.
void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (!playing || startedFrame == Time::frameCount()) return;
    const double len = length();
    if (len <= 0) return;
    // A negative speed counts as 0 and holds the picture; playback does not run backwards.
    position += static_cast<double>(Time::unscaledDeltaTime()) * std::max(0.0f, PlaybackSpeed);
    if (position >= len) {
        if (!IsLooping) {
            position = len;
            playing = false;
            Show(frameCount() - 1);
            // Called last because the handler may restart or destroy the player, so nothing after
            // it may touch a member.
            NotifyLoopPoint();
            return;
        }
        // With a length of 2 and a position of 5, two passes have ended and the new position is 1.
        // It is wrapped before the handlers run, so they read the time within the new pass.
        int passes = static_cast<int>(position / len);
        position = std::fmod(position, len);
        Ref<VideoPlayer> self(this);
        for (int i = 0; i < std::min(passes, kMaxLoopReportsPerFrame); ++i) {
            NotifyLoopPoint();
            // The reference is tested before the playing flag, since a handler may have destroyed
            // the player and the flag with it.
            if (!self || !playing) return;
        }
    }
    Show(FrameAt(position));
}

}  // namespace engine
