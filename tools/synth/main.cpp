// tipsy-synth: renders the game's sound effects and music loop into content/sounds as 16-bit mono WAV files.
// Every sound comes from a recipe with its own seed, so running it again rewrites the same bytes.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"
#include "tools/synth/Sounds.h"

namespace {

// Every sound but a loop starts and ends through a tiny fade; the attack of a click stays sharp.
constexpr float kFadeIn = 0.0005f;
constexpr float kFadeOut = 0.01f;

double Decibels(float level) {
    return level > 0 ? 20.0 * std::log10(level) : -INFINITY;
}

bool Write(const synth::SoundRecipe& recipe, const std::filesystem::path& dir) {
    engine::Random::InitState(recipe.Seed);
    synth::Buffer samples = recipe.Make(recipe.Rate);
    if (!recipe.Loops) synth::FadeEdges(samples, recipe.Rate, kFadeIn, kFadeOut);
    synth::Normalize(samples, recipe.Peak);
    synth::Levels levels = synth::Measure(samples);
    auto clip = engine::AudioClip::FromSamples(recipe.File, std::move(samples), 1, recipe.Rate);
    std::string error;
    if (!clip->SaveWav(dir / recipe.File, error)) {
        std::fprintf(stderr, "tipsy-synth: %s\n", error.c_str());
        return false;
    }
    std::printf("%-16s %6.3f s  %5d Hz  peak %6.1f dBFS  rms %6.1f dBFS  %s\n", recipe.File.c_str(),
                clip->length(), recipe.Rate, Decibels(levels.Peak), Decibels(levels.Rms),
                recipe.What.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = "content/sounds";
    std::vector<std::string> only;
    bool list = false;
    CLI::App app{"Renders the game's sounds (clicks, splash, hits, fanfare, music loop) as WAV files."};
    app.add_option("--out", out, "Folder to write the WAV files into")->capture_default_str();
    app.add_option("--only", only, "Render only these files (for example splash.wav)");
    app.add_flag("--list", list, "List the sounds and exit");
    CLI11_PARSE(app, argc, argv);

    const auto& sounds = synth::GameSounds();
    if (list) {
        for (const auto& s : sounds) std::printf("%-16s %s\n", s.File.c_str(), s.What.c_str());
        return 0;
    }
    std::set<std::string> wanted(only.begin(), only.end());
    for (const auto& name : wanted) {
        bool known = false;
        for (const auto& s : sounds) known = known || s.File == name;
        if (!known) {
            std::fprintf(stderr, "tipsy-synth: no sound called %s (see --list)\n", name.c_str());
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "tipsy-synth: cannot create %s (%s)\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    bool ok = true;
    for (const auto& s : sounds)
        if (wanted.empty() || wanted.count(s.File)) ok = Write(s, out) && ok;
    return ok ? 0 : 1;
}
