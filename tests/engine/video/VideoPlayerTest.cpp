// The video player stand-in: drawn animations and picture sequences play on the virtual clock, loop and call
// their loop handlers, stop, pause and change speed; their pictures change over time and wrap seamlessly; bad
// sources are refused with error lines naming the object or file.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "engine/assets/Template.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Gives each test its own content folder and a scene on a stepped clock. Drawn only sets a player
// up; nothing shows until Play is called, and time passes only through Step and StepSeconds.
class VideoPlayerTest : public tipsy::test::SceneTest {
protected:
    // The content root is static, so TearDown has to put it back or later tests would look for
    // their assets in this test's folder.
    void SetUp() override { AssetDatabase::SetContentRoot(TempDir()); }
    void TearDown() override { AssetDatabase::SetContentRoot("content"); }

    // The size is set before Play, and a test that wants another size or source changes the player
    // before playing it too. The scene owns the player.
    VideoPlayer* Drawn(const std::string& animation, const char* name = "Screen") {
        auto* player = scene.CreateGameObject(name)->AddComponent<VideoPlayer>();
        player->Procedural = animation;
        player->Width = player->Height = 64;
        return player;
    }
    // A picture file of w × h: the top row in `top`, every other row in `rest`.
    void WritePng(const std::string& path, int w, int h, Color32 top, Color32 rest) {
        // PNG data starts with the top row, so the first w entries are the picture's top. Loaded
        // pictures have row 0 at the bottom, which the sequence test relies on.
        std::vector<Color32> px(static_cast<size_t>(w) * h, rest);
        for (int x = 0; x < w; ++x) px[x] = top;
        std::filesystem::create_directories((TempDir() / path).parent_path());
        // The row stride is w * 4 bytes, one Color32 of four bytes per pixel, and stb returns 0 on
        // failure. An assert in a helper leaves only the helper, so the calling test runs on after
        // a failed write.
        ASSERT_NE(stbi_write_png((TempDir() / path).string().c_str(), w, h, 4, px.data(), w * 4), 0);
    }
    // Counts pixels with alpha above 200, so nearly solid ones are included and faint ones are
    // not.
    static int OpaquePixels(const VideoImage& img) {
        int n = 0;
        for (const Color32& p : img.Pixels()) n += p.a > 200;
        return n;
    }
};

}  // namespace

TEST_F(VideoPlayerTest, DrawnAnimationLoopsAndReportsEachLoopPoint) {
    VideoPlayer* player = Drawn("hearts-loop");
    int loops = 0;
    player->AddLoopPointReached([&](VideoPlayer& p) {
        EXPECT_EQ(&p, player);
        ++loops;
    });
    EXPECT_EQ(player->texture(), nullptr);
    player->Play();
    ASSERT_NE(player->texture(), nullptr);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->texture()->Width, 64);
    EXPECT_EQ(player->texture()->Pixels().size(), 64u * 64u);
    EXPECT_DOUBLE_EQ(player->length(), 1.0);
    // 30 frames over one second means 30 frames per second, the rate used below to turn time into
    // a frame number.
    EXPECT_EQ(player->frameCount(), 30);

    // Fifty steps of 0.01 s. The tolerance of 0.011 allows for one step more or less plus
    // rounding.
    StepSeconds(0.5f, 0.01f);
    EXPECT_NEAR(player->time(), 0.5, 0.011);
    // Frames are cut down, not rounded: 0.5 s * 30 is frame 15, and it stays 15 until 16/30 s is
    // reached.
    EXPECT_EQ(player->frame(), static_cast<long>(player->time() * 30));
    EXPECT_EQ(loops, 0);
    // 0.5 + 0.6 = 1.1 s in all, so the end at 1.0 is passed once and 0.1 s of the next pass has
    // played.
    StepSeconds(0.6f, 0.01f);
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(player->time(), 0.1, 0.011);
    // 3.1 s in all: the end has now been passed at 1, 2 and 3 seconds.
    StepSeconds(2.0f, 0.01f);
    EXPECT_EQ(loops, 3);
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoPlayerTest, EveryDrawnAnimationChangesOverTimeAndWrapsSeamlessly) {
    for (const char* animation : {"hearts-loop", "confetti", "stars-burst", "fireworks", "balloons"}) {
        SCOPED_TRACE(animation);
        VideoPlayer* player = Drawn(animation);
        player->Play();
        ASSERT_NE(player->texture(), nullptr);
        StepSeconds(0.1f, 0.01f);
        const long frame = player->frame();
        // Copied by value, because the player's texture moves on to other pictures while the clock
        // runs.
        const std::vector<Color32> early = player->texture()->Pixels();
        const unsigned long version = player->texture()->Version;
        EXPECT_GT(OpaquePixels(*player->texture()), 20);

        StepSeconds(0.2f, 0.01f);
        EXPECT_GT(player->texture()->Version, version);
        EXPECT_NE(player->texture()->Pixels(), early);

        // One whole pass later the same frame shows the same picture.
        player->setTime(player->length() * 0.999);
        // Stepping from just before the end carries the player over its loop point: with a length
        // of 1 s, 0.999 becomes about 0.099 of the next pass.
        StepSeconds(0.1f, 0.01f);
        player->setTime(frame / 30.0);
        EXPECT_EQ(player->frame(), frame);
        EXPECT_EQ(player->texture()->Pixels(), early);
        // Removes the player so that the next animation runs alone in the scene.
        scene.DestroyImmediate(player->gameObject());
    }
}

TEST_F(VideoPlayerTest, DrawnPicturesAreMadeOnceWhenReadAndShared) {
    VideoPlayer* first = Drawn("hearts-loop", "First");
    VideoPlayer* second = Drawn("hearts-loop", "Second");
    first->Play();
    second->Play();
    StepSeconds(0.5f, 0.01f);
    // Taken before any call to Pixels, since reading the pixels is what draws the picture and the
    // next check needs it undrawn.
    const TexturePtr shown = first->texture()->Picture;
    EXPECT_FALSE(shown->isDrawn()) << "nothing read the picture, so nothing drew it";
    EXPECT_EQ(second->texture()->Picture, shown) << "same animation, size and rate: the same pictures";
    const Color32* pixels = first->texture()->Pixels().data();
    EXPECT_TRUE(shown->isDrawn());
    EXPECT_GT(OpaquePixels(*first->texture()), 20);
    // Equal addresses mean the same buffer was returned; equal contents alone could not tell that
    // from a second drawing.
    EXPECT_EQ(first->texture()->Pixels().data(), pixels) << "read again, not drawn again";
    // A pass later the player comes back to the very same texture, not a new one.
    const long frame = first->frame();
    first->setTime(0);
    // The extra millisecond keeps the time clear of the frame's lower edge, where rounding could
    // give the frame before. A frame lasts about 33 ms, so it cannot reach the next one.
    first->setTime(frame / 30.0 + 0.001);
    EXPECT_EQ(first->texture()->Picture, shown);

    VideoPlayer* bigger = Drawn("hearts-loop", "Bigger");
    // Only the width differs (32 x 64 against 64 x 64), and that is enough for the pictures not to
    // be shared. It is set before Play.
    bigger->Width = 32;
    bigger->Play();
    EXPECT_EQ(bigger->texture()->Width, 32);
    EXPECT_NE(bigger->texture()->Picture, first->texture()->Picture);
}

TEST_F(VideoPlayerTest, HeartsAreDrawnWhereTheyBelong) {
    VideoPlayer* player = Drawn("hearts-loop");
    player->Play();
    const VideoImage& img = *player->texture();
    // Row 0 is the bottom row, so y counts upwards: (32, 4) is near the bottom edge and (1, 62) in
    // the top-left corner. Both coordinates must stay within 0 to 63.
    auto at = [&](int x, int y) { return img.Pixels()[static_cast<size_t>(y) * img.Width + x]; };
    Color32 centre = at(32, 30);
    EXPECT_EQ(centre.a, 255);
    EXPECT_GT(centre.r, 180);
    EXPECT_LT(centre.g, 80);
    EXPECT_EQ(at(32, 4).a, 0);  // below the point of the big heart
    EXPECT_EQ(at(1, 62).a, 0);
}

TEST_F(VideoPlayerTest, WithoutLoopingItStopsOnItsLastFrame) {
    VideoPlayer* player = Drawn("stars-burst");
    player->IsLooping = false;
    int loops = 0;
    // The handler also runs when a player that does not loop reaches its end, once.
    player->AddLoopPointReached([&](VideoPlayer&) { ++loops; });
    player->Play();
    StepSeconds(2.0f, 0.01f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(loops, 1);
    // Frames count from 0, so the last is one below the count; the player neither wraps round to 0
    // nor runs past the end.
    EXPECT_EQ(player->frame(), player->frameCount() - 1);
    EXPECT_NE(player->texture(), nullptr);  // the last picture stays up

    player->Play();  // from the start again
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frame(), 0);
}

TEST_F(VideoPlayerTest, StopPauseAndPlaybackSpeed) {
    VideoPlayer* player = Drawn("confetti");
    player->Play();
    StepSeconds(0.5f, 0.01f);
    player->Pause();
    const long frame = player->frame();
    StepSeconds(0.5f, 0.01f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(player->isPaused());
    EXPECT_EQ(player->frame(), frame);
    EXPECT_NE(player->texture(), nullptr);
    player->Play();  // resumes
    // One step on from 0.5 gives 0.51. Had Play started over, the time would be 0.01.
    Step(1, 0.01f);
    EXPECT_NEAR(player->time(), 0.51, 0.011);

    player->PlaybackSpeed = 2;
    // 0.25 s at double speed adds 0.5 s: 0.51 + 0.5 = 1.01. Speed 0 then holds the time there
    // without a pause.
    StepSeconds(0.25f, 0.01f);
    EXPECT_NEAR(player->time(), 1.01, 0.011);
    player->PlaybackSpeed = 0;
    StepSeconds(0.25f, 0.01f);
    EXPECT_NEAR(player->time(), 1.01, 0.011);

    player->Stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->texture(), nullptr);
    EXPECT_DOUBLE_EQ(player->time(), 0.0);
    // After Stop the frame is -1, which sets a stopped player apart from one showing its first
    // frame, 0.
    EXPECT_EQ(player->frame(), -1);
}

TEST_F(VideoPlayerTest, ALoopHandlerMayStopThePlayer) {
    VideoPlayer* player = Drawn("hearts-loop");
    // Stop is called from inside the player's own update, as it passes 1.0 s. The rest of that
    // update and the steps up to 1.5 s must not bring the picture back or start it again.
    player->AddLoopPointReached([](VideoPlayer& p) { p.Stop(); });
    int other = player->AddLoopPointReached([](VideoPlayer&) { ADD_FAILURE() << "removed handler called"; });
    player->RemoveLoopPointReached(other);
    player->Play();
    StepSeconds(1.5f, 0.01f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->texture(), nullptr);
}

TEST_F(VideoPlayerTest, PictureSequenceFromATemplatePlaysOnAwake) {
    const Color32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255), white(255, 255, 255, 255);
    // The files are written before the template is read, since a template naming a missing picture
    // is refused.
    WritePng("videos/blink/0.png", 4, 2, white, red);
    WritePng("videos/blink/1.png", 4, 2, white, green);
    WritePng("videos/blink/2.png", 4, 2, white, blue);
    std::vector<std::string> errors;
    auto tpl = Template::FromJson(Json::parse(R"({"name": "Sign", "components": [{"type": "VideoPlayer",
        "Frames": ["videos/blink/0.png", "videos/blink/1.png", "videos/blink/2.png"], "FrameRate": 10}]})"),
                                  "sign.json", errors);
    ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors.front());
    // Play is never called here: instantiating the template is enough to start the player.
    auto* player = tpl->Instantiate(scene)->GetComponent<VideoPlayer>();
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(player->frameCount(), 3);
    EXPECT_NEAR(player->length(), 0.3, 1e-9);
    const VideoImage* img = player->texture();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Width, 4);
    EXPECT_EQ(img->Height, 2);
    // Row 0 is the bottom row: the file's top row (white) comes last.
    EXPECT_EQ(img->Pixels()[0], red);
    // Rows are 4 pixels wide, so index 4 is the first pixel of the second row.
    EXPECT_EQ(img->Pixels()[4], white);

    // At 10 frames per second the steps stop mid-frame, clear of rounding at the edges: 0.15 s is
    // frame 1, 0.25 s frame 2, and 0.35 s wraps to 0.05 s, frame 0 again.
    Step(15, 0.01f);
    EXPECT_EQ(player->frame(), 1);
    EXPECT_EQ(player->texture()->Pixels()[0], green);
    Step(10, 0.01f);
    EXPECT_EQ(player->texture()->Pixels()[0], blue);
    Step(10, 0.01f);
    EXPECT_EQ(player->frame(), 0);
    EXPECT_EQ(player->texture()->Pixels()[0], red);
}

TEST_F(VideoPlayerTest, BadSourcesAreRefusedByName) {
    VideoPlayer* typo = Drawn("hart", "Heart");
    typo->Play();
    EXPECT_FALSE(typo->isPlaying());
    EXPECT_EQ(typo->texture(), nullptr);
    EXPECT_TRUE(
        log.Contains("VideoPlayer on \"Heart\": no procedural animation \"hart\" (known: balloons, "
                     "confetti, fireworks, hearts-loop, stars-burst)"));

    VideoPlayer* empty = Drawn("", "Blank");
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
    EXPECT_TRUE(
        log.Contains("VideoPlayer on \"Blank\": nothing to play (no frames and no procedural animation)"));

    // A frame of the wrong size is left out; the rest play.
    WritePng("videos/mixed/0.png", 4, 4, Color32(1, 1, 1, 255), Color32(1, 1, 1, 255));
    // The first frame sets the size for the sequence, so this 8 x 4 picture is the one dropped,
    // leaving two frames to play.
    WritePng("videos/mixed/1.png", 8, 4, Color32(2, 2, 2, 255), Color32(2, 2, 2, 255));
    WritePng("videos/mixed/2.png", 4, 4, Color32(3, 3, 3, 255), Color32(3, 3, 3, 255));
    auto* mixed = scene.CreateGameObject("Mixed")->AddComponent<VideoPlayer>();
    for (const char* p : {"videos/mixed/0.png", "videos/mixed/1.png", "videos/mixed/2.png"})
        mixed->Frames.push_back(AssetRef<VideoFrame>{AssetDatabase::Load<VideoFrame>(p), p});
    mixed->Play();
    EXPECT_TRUE(mixed->isPlaying());
    EXPECT_EQ(mixed->frameCount(), 2);
    EXPECT_TRUE(
        log.Contains("VideoPlayer on \"Mixed\": frame 1 (\"videos/mixed/1.png\") is 8x4 but the first frame "
                     "is 4x4; it is left out"));

    // A template naming a picture that is not there is refused, naming it.
    std::vector<std::string> errors;
    EXPECT_FALSE(Template::FromJson(
        Json::parse(
            R"({"name": "Tv", "components": [{"type": "VideoPlayer", "Frames": ["videos/none.png"]}]})"),
        "tv.json", errors));
    // Exactly one error is expected for the one missing picture, and the assert keeps errors[0]
    // below from reading an empty vector.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(
        errors[0].find("tv.json: /components/0/Frames/0: in \"videos/none.png\": videos/none.png: no such "
                       "picture file"),
        std::string::npos)
        << errors[0];
}
