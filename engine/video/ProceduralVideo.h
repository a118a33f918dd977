// The video player's built-in animations, drawn on the CPU instead of decoded from a file: beating hearts,
// falling confetti, a burst of stars, fireworks and rising balloons. Each is a seamless loop of a fixed length.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/video/PixelCanvas.h"

namespace engine {

class ProceduralVideo {
public:
    using DrawFn = void (*)(PixelCanvas& canvas, float phase);

    // The animation of that name ("hearts-loop", "confetti", "stars-burst", "fireworks", "balloons"), or null.
    static const ProceduralVideo* Find(std::string_view name);
    // Every name, sorted, for error lines.
    static std::vector<std::string> Names();

    const std::string& name() const { return animationName; }
    // Seconds of one pass at a playback speed of 1.
    float length() const { return seconds; }
    // Clears the canvas and draws the picture at `time` seconds into the pass (wrapped into it).
    void Draw(PixelCanvas& canvas, float time) const;
    // One pass as width × height pictures at `rate` per second (at least one), picture i showing i / rate
    // seconds in. Each picture is drawn once, when first read; players of the same animation, size and rate
    // share the pictures while any of them holds them.
    using Pictures = std::vector<TexturePtr>;
    std::shared_ptr<const Pictures> Clip(int width, int height, float rate) const;

    ProceduralVideo(std::string name, float seconds, DrawFn draw);

private:
    std::string animationName;
    float seconds;
    DrawFn draw;
};

}  // namespace engine
