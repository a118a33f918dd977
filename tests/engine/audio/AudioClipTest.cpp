// Audio clips: WAV files load by content path with their samples, rate and length; a missing or broken file
// is refused with an error line naming it, also when a template refers to it; a template's source plays on
// awake.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/Template.h"
#include "tests/engine/audio/AudioFixture.h"

using namespace engine;
using tipsy::test::AudioTest;

TEST_F(AudioTest, WavFilesLoadWithTheirSamplesRateAndLength) {
    std::vector<float> stereo;
    // 4410 frames of two interleaved floats make 8820 values, and at 44100 Hz last 0.1 s. The left
    // channel is constant and the right alternates, so swapped or merged channels would show in
    // the comparison below.
    for (int i = 0; i < 4410; ++i) {
        stereo.push_back(0.25f);
        stereo.push_back(i % 2 ? -0.5f : 0.5f);
    }
    auto made = AudioClip::FromSamples("duo", stereo, 2, 44100);
    std::filesystem::create_directories(TempDir() / "sounds");
    std::string error;
    ASSERT_TRUE(made->SaveWav(TempDir() / "sounds/duo.wav", error)) << error;

    auto clip = AssetDatabase::Load<AudioClip>("sounds/duo.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "duo");
    EXPECT_EQ(clip->Path, "sounds/duo.wav");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 4410);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    ASSERT_EQ(clip->data().size(), stereo.size());
    // Saving as 16-bit PCM rounds each float, so values may differ by up to one step of 1/32767.
    // Eight values are the first four frames, both channels included.
    for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(clip->data()[i], stereo[i], 1.0f / 32767) << i;
    // Equality here compares pointers: the second load must hand back the same object, not an
    // equal copy read again from disk.
    EXPECT_EQ(AssetDatabase::Load<AudioClip>("sounds/duo.wav"), clip);  // cached
}

TEST_F(AudioTest, MissingAndBrokenFilesAreRefusedByName) {
    std::filesystem::create_directories(TempDir() / "sounds");
    // The temporary streams are destroyed at the end of their statements, which flushes and closes
    // the files before anything loads them. The second one leaves a file of zero bytes.
    std::ofstream(TempDir() / "sounds/notes.wav") << "these are not samples";
    std::ofstream(TempDir() / "sounds/empty.wav");
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"sounds/missing.wav", "sounds/missing.wav: no such sound file ("},
        {"sounds/notes.wav", "sounds/notes.wav: not a WAV file SDL can read ("},
        {"sounds/empty.wav", "sounds/empty.wav: not a WAV file SDL can read ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this the count of one below would also take in the errors of earlier cases.
        log.Clear();
        EXPECT_EQ(AssetDatabase::Load<AudioClip>(c.path), nullptr);
        auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test. The prefix ends at the open parenthesis, leaving the reason that follows
        // uncompared.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
}

TEST_F(AudioTest, TemplatesReferToClipsByPath) {
    WriteClip("sounds/click.wav", 0.2f);
    std::vector<std::string> errors;
    auto tpl = Template::FromJson(Json::parse(R"({"name": "Button", "components": [
        {"type": "AudioSource", "Clip": "sounds/click.wav", "Volume": 0.5, "Pitch": 1.5, "PlayOnAwake": true}]})"),
                                  "button.json", errors);
    ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors.front());
    auto* source = tpl->Instantiate(scene)->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Clip.Path, "sounds/click.wav");
    EXPECT_FLOAT_EQ(source->Volume, 0.5f);
    EXPECT_TRUE(source->isPlaying());  // played on awake, at its pitch
    // At pitch 1.5 the 0.2 s clip lasts about 0.133 s. Time is counted in frames of 0.01 s, so the
    // tolerance allows one and a half frames.
    EXPECT_NEAR(SecondsUntilSilent(source), 0.2f / 1.5f, 0.015f);

    errors.clear();
    EXPECT_FALSE(Template::FromJson(
        Json::parse(
            R"({"name": "Horn", "components": [{"type": "AudioSource", "Clip": "sounds/horn.wav"}]})"),
        "horn.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    // The message is built outward: the template file, the JSON path of the field, the quoted
    // value, then the clip loader's own error.
    EXPECT_NE(
        errors[0].find("horn.json: /components/0/Clip: in \"sounds/horn.wav\": sounds/horn.wav: no such "
                       "sound file"),
        std::string::npos)
        << errors[0];
}

// The sounds the game ships (written by tipsy-synth) load, stay clear of clipping, and the music joins
// seamlessly where it loops.
TEST(ShippedSounds, LoadCleanlyAndTheMusicLoopsWithoutASeam) {
    // The sounds are read from the source tree by full path, so this test needs neither the
    // fixture nor a content root.
    const std::filesystem::path dir = std::filesystem::path(TIPSY_SOURCE_DIR) / "content/sounds";
    const char* files[] = {"click-1.wav", "click-2.wav",  "click-3.wav",    "splash.wav",     "hit.wav",
                           "stumble.wav", "npc-fall.wav", "footstep-1.wav", "footstep-2.wav", "fanfare.wav",
                           "fail.wav",    "star-pop.wav", "music-loop.wav"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        std::vector<std::string> errors;
        auto clip = AudioClip::LoadWav(dir / file, file, errors);
        ASSERT_TRUE(clip) << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.05f);
        // The peak is the largest distance from zero in either direction. The upper bound keeps
        // headroom below full scale at 1.0, and the lower one catches a file that is silent or far
        // too quiet.
        float peak = 0;
        for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
        EXPECT_LT(peak, 0.95f);
        EXPECT_GT(peak, 0.3f);
    }
    std::vector<std::string> errors;
    auto music = AudioClip::LoadWav(dir / "music-loop.wav", "music-loop.wav", errors);
    ASSERT_TRUE(music);
    EXPECT_GE(music->length(), 8.0f);
    EXPECT_LE(music->length(), 16.0f);
    const auto& s = music->data();
    // When the music repeats, the last sample is followed directly by the first, so a large
    // difference would be heard as a click.
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.02f);  // no step where the end meets the start
}
