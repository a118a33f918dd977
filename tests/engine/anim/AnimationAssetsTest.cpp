// Clip and controller files: sampling of linear, Hermite, Euler and quaternion keys, and strict refusal of
// broken files with the file and JSON path of every problem.
#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "tests/engine/anim/AnimatorFixture.h"

using namespace engine;

namespace {

// Parses the text and loads it under a fixed file name, which is why the expected messages below
// start with animations/test.json. Problems are added to errors, and a refused clip comes back as
// null.
std::shared_ptr<AnimationClip> ClipFrom(const std::string& text, std::vector<std::string>& errors) {
    return AnimationClip::FromJson(Json::parse(text), "animations/test.json", errors);
}

// The Head keys show the seam at work. Across the loop, the key at 0 has neighbours of -10 and 10
// one second apart, so its Catmull-Rom slope is 20 degrees a second; the key at 0.5 has slope 0.
// Halfway between them the curve gives 5 + 0.5 / 8 * 20 = 6.25 degrees, where a straight line
// gives 5.
TEST(AnimationClipSampling, LinearKeysInterpolateStraightAndHermiteKeysRunSmoothlyThroughTheLoopSeam) {
    std::vector<std::string> errors;
    auto clip = ClipFrom(R"({"length": 2, "loop": true, "bones": {
        "Hips": {"position": {"keys": [[0, 0, 1, 0], [1, 2, 1, 0], [2, 0, 1, 0]]}},
        "Head": {"rotation": {"interpolation": "Hermite", "keys": [[0, 0, 0, 0], [0.5, 10, 0, 0], [1, 0, 0, 0],
                                                                  [1.5, -10, 0, 0], [2, 0, 0, 0]]}}}})",
                         errors);
    // The message is evaluated only when the assertion fails, so front() is not called on the
    // empty list of a clip that loaded.
    ASSERT_TRUE(clip) << errors.front();
    const BoneTrack* hips = clip->FindTrack("Hips");
    ASSERT_NE(hips, nullptr);
    EXPECT_TRUE(hips->HasPosition);
    EXPECT_EQ(hips->Rotation, BoneTrack::RotationKind::None);
    // A quarter of the way from x = 0 to x = 2 gives 0.5; at 1.5 seconds the track is halfway back
    // from 2 to 0, which gives 1.
    EXPECT_EQ(hips->SamplePosition(0.25f), Vector3(0.5f, 1, 0));
    EXPECT_EQ(hips->SamplePosition(1.5f), Vector3(1, 1, 0));

    const BoneTrack* head = clip->FindTrack("Head");
    // ClipTime folds the time into the clip before sampling. Euler angles may come back as 350 for
    // a pitch of -10, so values above 180 are shifted down by 360 to compare with signed angles.
    auto pitch = [&](float t) {
        float x = head->SampleRotation(clip->ClipTime(t)).eulerAngles().x;
        return x > 180 ? x - 360 : x;
    };
    // On a key time the curve must pass through the key itself, whatever the slopes around it.
    EXPECT_NEAR(pitch(0.5f), 10, 1e-3);
    EXPECT_NEAR(pitch(1.5f), -10, 1e-3);
    // A Catmull-Rom curve overshoots a linear one between these keys...
    EXPECT_GT(pitch(0.25f), 5.5f);
    // ...and crosses the seam with one slope: just before the end mirrors just after the start.
    EXPECT_NEAR(pitch(1.95f), -pitch(0.05f), 1e-3);
    // In a looping clip of 2 seconds, 2.05 folds back to 0.05.
    EXPECT_NEAR(pitch(2.05f), pitch(0.05f), 1e-3);
    // Tells a sloped seam from a flat one: with 20 degrees a second at the key the curve reaches
    // about 1.09 degrees after 0.05 seconds, with a slope of 0 only 0.28.
    EXPECT_GT(pitch(0.05f), 0.5f);
}

TEST(AnimationClipSampling, EulerAndQuaternionKeysGiveTheSameRotationAndQuaternionsTakeTheShortWay) {
    // The quaternion keys below are [time, x, y, z, w], going from no rotation to -2q. That key is
    // doubled as well as negated, so the checks against q also need keys of any length to be
    // accepted and brought to unit length.
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    // The second key is the same rotation as q written with all signs flipped.
    Json quaternion = {{"length", 1},
                       {"bones",
                        {{"Hips",
                          {{"quaternion",
                            {{"interpolation", "Linear"},
                             {"keys", {{0, 0, 0, 0, 1}, {1, -q.x * 2, -q.y * 2, -q.z * 2, -q.w * 2}}}}}}}}}};
    std::vector<std::string> errors;
    auto a = AnimationClip::FromJson(quaternion, "q.json", errors);
    auto b = ClipFrom(
        R"({"length": 1, "bones": {"Hips": {"rotation": {"keys": [[0, 0, 0, 0], [1, 20, 30, 40]]}}}})",
        errors);
    ASSERT_TRUE(a && b) << errors.front();
    EXPECT_EQ(a->Tracks[0].Rotation, BoneTrack::RotationKind::Quaternion);
    // Two ways of writing one rotation must meet at the last key: quaternion components in one
    // file, Euler degrees in the other.
    EXPECT_EQ(a->Tracks[0].SampleRotation(1), b->Tracks[0].SampleRotation(1));
    EXPECT_EQ(a->Tracks[0].SampleRotation(1), q);
    // Euler keys turn Z first, then X, then Y, as everywhere in the engine.
    for (Vector3 e : {Vector3(90, 0, 0), Vector3(0, -135, 0), Vector3(0, 0, 60), Vector3(-30, 170, 45),
                      Vector3(120, -60, -150), Vector3(400, 10, -20)}) {
        // A single key at time 0 leaves nothing to interpolate, so the sample shows the Euler
        // conversion alone. The angles include 90 degrees of pitch and values beyond a half or
        // full turn, such as 400, which turns the same way as 40; that is why rotations are
        // compared and not angles.
        Json one = {{"length", 1}, {"bones", {{"Hips", {{"rotation", {{"keys", {{0, e.x, e.y, e.z}}}}}}}}}};
        auto c = AnimationClip::FromJson(one, "e.json", errors);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Tracks[0].SampleRotation(0), Quaternion::Euler(e)) << e;
    }
    // Halfway is half the angle of q, not the long way round.
    EXPECT_NEAR(Quaternion::Angle(a->Tracks[0].SampleRotation(0.5f), Quaternion::identity()),
                Quaternion::Angle(q, Quaternion::identity()) / 2, 0.5f);
}

// A file's text and the one complete message it must produce. Both tables below use it, for clips
// and for controllers.
struct BadFile {
    const char* Text;
    const char* Error;
};

class BrokenClips : public ::testing::TestWithParam<BadFile> {};

// Each text breaks a single rule, and exactly one message must come of it, so a follow-on error
// caused by the first also fails the test. The count is a fatal check because errors[0] is read
// next.
TEST_P(BrokenClips, AreRefusedNamingFileAndPath) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ClipFrom(GetParam().Text, errors));
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_EQ(errors[0], GetParam().Error);
}

// Messages are compared whole: file, JSON path, then the problem. List positions in a path count
// from 0, so keys/1 is the second key. Several messages list the allowed keys in order, so a key
// added to the loader has to be added here too. Key times must strictly increase (0 after 0 is
// refused) and stay within the clip; a key exactly at the end is allowed, as the sampling tests
// above use one.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenClips,
    ::testing::Values(
        BadFile{R"({"loop": true})", "animations/test.json: /: missing \"length\" in clip"},
        BadFile{R"({"length": 0})",
                "animations/test.json: /length: a clip's length must be a positive number of seconds, got 0"},
        BadFile{
            R"({"length": 1, "speed": 2})",
            "animations/test.json: /speed: unknown key of clip; expected one of: length, loop, rootVelocity, "
            "rootAngularVelocity, root, bones"},
        BadFile{R"({"length": 1, "root": {"position": {"keys": [[0, 1, 2]]}}})",
                "animations/test.json: /root/position/keys/0: expected [time, x, y, z], got list [0,1,2]"},
        BadFile{
            R"({"length": 1, "root": {"rotation": {"keys": [[0, 0, 0, 0], [2, 0, 10, 0]]}}})",
            "animations/test.json: /root/rotation/keys/1: key time 2 lies outside the clip's length 0..1"},
        BadFile{R"({"length": 1, "root": {"yaw": {"keys": [[0, 0, 0, 0]]}}})",
                "animations/test.json: /root/yaw: unknown key of root; expected one of: position, rotation"},
        BadFile{R"({"length": 1, "root": {}})",
                "animations/test.json: /root: a root needs \"position\" or \"rotation\" keys"},
        BadFile{R"({"length": 1, "root": [0, 0, 1]})",
                "animations/test.json: /root: expected an object (root), got list [0,0,1]"},
        BadFile{R"({"length": 1, "rootVelocity": [0, 1]})",
                "animations/test.json: /rootVelocity: expected [x, y, z], got list [0,1]"},
        BadFile{R"({"length": 1, "bones": {"Hips": {"rotation": {"keys": [[0, 1, 2]]}}}})",
                "animations/test.json: /bones/Hips/rotation/keys/0: expected [time, x, y, z] (Euler "
                "degrees), got "
                "list [0,1,2]"},
        BadFile{R"({"length": 1, "bones": {"Hips": {"position": {"keys": [[0, 1, 2, 3], [0, 1, 2, 3]]}}}})",
                "animations/test.json: /bones/Hips/position/keys/1: key times must increase; 0 follows 0"},
        BadFile{R"({"length": 1, "bones": {"Hips": {"scale": {"keys": [[1.5, 1, 1, 1]]}}}})",
                "animations/test.json: /bones/Hips/scale/keys/0: key time 1.5 lies outside the clip's length "
                "0..1"},
        BadFile{
            R"({"length": 1, "bones": {"Hips": {"scale": {"interpolation": "Cubic", "keys": [[0, 1, 1, 1]]}}}})",
            "animations/test.json: /bones/Hips/scale/interpolation: expected one of Linear, Hermite, got "
            "string "
            "\"Cubic\""},
        BadFile{R"({"length": 1, "bones": {"Hips": {"quaternion": {"keys": [[0, 0, 0, 0, 0]]}}}})",
                "animations/test.json: /bones/Hips/quaternion/keys/0: a rotation quaternion cannot be zero"},
        BadFile{
            R"({"length": 1, "bones": {"Hips": {"rotation": {"keys": [[0, 0, 0, 0]]},
                                                     "quaternion": {"keys": [[0, 0, 0, 0, 1]]}}}})",
            "animations/test.json: /bones/Hips/quaternion: a bone has either \"rotation\" (Euler degrees) or "
            "\"quaternion\" keys, not both"},
        BadFile{R"({"length": 1, "bones": {"Hips": {"rotation": {"keys": []}}}})",
                "animations/test.json: /bones/Hips/rotation/keys: expected a non-empty list of keys [time, "
                "x, y, z] "
                "(Euler degrees), got list []"},
        BadFile{R"({"length": 1, "bones": {"Hips": {"twist": {}}}})",
                "animations/test.json: /bones/Hips/twist: unknown key of bone; expected one of: position, "
                "rotation, "
                "quaternion, scale"}));

// AnimatorFixture is already a test fixture, so only the parameter interface is added.
// TestWithParam would bring in a second ::testing::Test base.
class BrokenControllers : public tipsy::test::AnimatorFixture,
                          public ::testing::WithParamInterface<BadFile> {};

TEST_P(BrokenControllers, AreRefusedNamingFileAndPath) {
    // The loader opens the clips that states name, so these files must exist first. walk.json is
    // the good clip used by most rows, broken.json fails on its own length, and missing.json is
    // deliberately not written.
    WriteClip("walk.json", 1, true, 0, 0);
    Write("broken.json", R"({"length": -1})");
    std::vector<std::string> errors;
    auto c = AnimatorController::FromJson(Json::parse(GetParam().Text), "player.controller.json", errors);
    EXPECT_FALSE(c);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    std::string error = errors[0];
    // The temporary directory is not a fixed text, so its path in a message is replaced by <temp>
    // before the comparison. Messages without the path are left as they are.
    const std::string temp = TempDir().string();
    if (auto at = error.find(temp); at != std::string::npos) error.replace(at, temp.size(), "<temp>");
    EXPECT_EQ(error, GetParam().Error);
}

// Two states and four parameters to go wrong with.
#define STATES R"("states": [{"name": "Idle", "clip": "walk.json"}, {"name": "Walk", "clip": "walk.json"}])"
// These are macros because the compiler joins only neighbouring string literals. Neither has outer
// braces, so a row adds them: "{" STATES R"(, "defaultState": "Run"})" becomes one object with
// both keys. There is one parameter of each type, so the rows can break the rules of each: Speed
// refuses Equals, Variant refuses 1.5 and Dance refuses a threshold. Expected messages list these
// names in this order, so a change here changes them as well.
#define PARAMS                                                                                     \
    R"("parameters": [{"name": "Speed", "type": "Float"}, {"name": "Dance", "type": "Trigger"}, )" \
    R"({"name": "IsSober", "type": "Bool"}, {"name": "Variant", "type": "Int"}])"

// Rows about other transition faults still carry an exitTime or conditions, because a transition
// with neither is an error of its own and would add a second message. A state may leave out its
// clip, as the rows with bare names show. A fault inside a clip is reported with the controller's
// path first and then the clip's own message. The unknown behaviour row lists what is registered
// in this test program, so registering another behaviour changes its text.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenControllers,
    ::testing::Values(
        BadFile{R"({"parameters": []})", "player.controller.json: /: missing \"states\" in controller"},
        BadFile{R"({"states": []})",
                "player.controller.json: /states: a controller needs at least one state"},
        BadFile{"{" STATES R"(, "defaultState": "Run"})",
                "player.controller.json: /defaultState: no state named \"Run\"; states: Idle, Walk"},
        BadFile{R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})",
                "player.controller.json: /states/1/name: a second state named \"Idle\""},
        BadFile{R"({"states": [{"name": "AnyState"}]})",
                "player.controller.json: /states/0/name: \"AnyState\" names the source of any-state "
                "transitions and "
                "cannot name a state"},
        BadFile{R"({"states": [{"name": "Idle", "clip": "broken.json"}]})",
                "player.controller.json: /states/0/clip: in \"broken.json\": broken.json: /length: a clip's "
                "length "
                "must be a positive number of seconds, got -1"},
        BadFile{R"({"states": [{"name": "Idle", "clip": "missing.json"}]})",
                "player.controller.json: /states/0/clip: in \"missing.json\": missing.json: cannot open "
                "<temp>/missing.json"},
        BadFile{R"({"parameters": [{"name": "Speed", "type": "Double"}], )" STATES "}",
                "player.controller.json: /parameters/0/type: expected one of Float, Int, Bool, Trigger, got "
                "string "
                "\"Double\""},
        BadFile{R"({"parameters": [{"name": "Speed", "type": "Int", "default": 0.5}], )" STATES "}",
                "player.controller.json: /parameters/0/default: expected an integer, got 0.5"},
        BadFile{R"({"parameters": [{"name": "Go", "type": "Trigger", "default": true}], )" STATES "}",
                "player.controller.json: /parameters/0/default: a trigger has no default (it starts unset)"},
        BadFile{"{" PARAMS R"(, "states": [{"name": "Walk", "speedParameter": "IsSober"}]})",
                "player.controller.json: /states/0/speedParameter: the speed parameter \"IsSober\" must be a "
                "Float, "
                "not Bool"},
        BadFile{R"({"states": [{"name": "Walk", "behaviours": [{"type": "NoSuchBehaviour"}]}]})",
                "player.controller.json: /states/0/behaviours/0/type: unknown state behaviour "
                "\"NoSuchBehaviour\"; "
                "registered: Recording"},
        BadFile{R"({"states": [{"name": "Walk", "behaviours": [{"type": "Recording", "Label": 3}]}]})",
                "player.controller.json: /states/0/behaviours/0/Label: expected a string, got 3"},
        BadFile{"{" PARAMS ", " STATES R"(, "transitions": [{"from": "Idle", "to": "Run", "exitTime": 1}]})",
                "player.controller.json: /transitions/0/to: no state named \"Run\"; states: Idle, Walk"},
        BadFile{"{" PARAMS ", " STATES R"(, "transitions": [{"to": "Walk", "exitTime": 1}]})",
                "player.controller.json: /transitions/0: missing \"from\" in transition"},
        BadFile{"{" PARAMS ", " STATES R"(, "transitions": [{"from": "Idle", "to": "Walk"}]})",
                "player.controller.json: /transitions/0: a transition needs a condition or an exit time"},
        BadFile{
            "{" PARAMS ", " STATES
            R"(, "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Jump"}]}]})",
            "player.controller.json: /transitions/0/conditions/0/parameter: no parameter named \"Jump\"; "
            "parameters: Speed, Dance, IsSober, Variant"},
        BadFile{
            "{" PARAMS ", " STATES
            R"(, "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed"}]}]})",
            "player.controller.json: /transitions/0/conditions/0: missing \"mode\" in condition"},
        BadFile{"{" PARAMS ", " STATES
                R"(, "transitions": [{"from": "Idle", "to": "Walk",
                                      "conditions": [{"parameter": "Speed", "mode": "Equals", "threshold": 1}]}]})",
                "player.controller.json: /transitions/0/conditions/0/mode: mode Equals does not apply to the "
                "Float "
                "\"Speed\"; use Greater, Less"},
        BadFile{
            "{" PARAMS ", " STATES
            R"(, "transitions": [{"from": "Idle", "to": "Walk",
                                      "conditions": [{"parameter": "Variant", "mode": "Equals", "threshold": 1.5}]}]})",
            "player.controller.json: /transitions/0/conditions/0/threshold: expected an integer, got 1.5"},
        BadFile{"{" PARAMS ", " STATES
                R"(, "transitions": [{"from": "Idle", "to": "Walk",
                                      "conditions": [{"parameter": "Dance", "threshold": 1}]}]})",
                "player.controller.json: /transitions/0/conditions/0/threshold: a Trigger condition takes no "
                "threshold"},
        BadFile{
            "{" PARAMS ", " STATES
            R"(, "transitions": [{"from": "Idle", "to": "Walk", "exitTime": 0.5, "canTransitionToSelf": false}]})",
            "player.controller.json: /transitions/0/canTransitionToSelf: \"canTransitionToSelf\" applies "
            "only to "
            "transitions from \"AnyState\""},
        BadFile{
            "{" PARAMS ", " STATES
            R"(, "transitions": [{"from": "AnyState", "to": "Walk", "exitTime": 0.5, "duration": -0.1}]})",
            "player.controller.json: /transitions/0/duration: \"duration\" cannot be negative"},
        BadFile{"{" STATES
                R"(, "transitions": [{"from": "Idle", "to": "Walk", "exitTime": 1, "blend": 0.2}]})",
                "player.controller.json: /transitions/0/blend: unknown key of transition; expected one of: "
                "from, to, "
                "conditions, hasExitTime, exitTime, duration, fixedDuration, offset, canTransitionToSelf"}));

#undef STATES
#undef PARAMS

class ControllerFiles : public tipsy::test::AnimatorFixture {};

// The fault sits two files deep, and the message must lead to it step by step: the component field
// in the template, the controller file it names, then the path inside that file. Here the errors
// go to the log, while the load itself returns null.
TEST_F(ControllerFiles, ATemplateWhoseAnimatorNamesABrokenControllerIsRefusedWithTheWholePath) {
    // The speed is a string where a number belongs, the only fault in either file.
    Write("npc.controller.json", R"({"states": [{"name": "Idle", "speed": "fast"}]})");
    Write("npc.json",
          R"({"name": "NPC", "components": [{"type": "Animator", "Controller": "npc.controller.json"}]})");
    EXPECT_EQ(Template::Load("npc.json"), nullptr);
    // Contains looks for this text within the log; if it is not found, the errors that were logged
    // are printed.
    EXPECT_TRUE(
        log.Contains("npc.json: /components/0/Controller: in \"npc.controller.json\": npc.controller.json: "
                     "/states/0/speed: expected a number, got string \"fast\""))
        << testing::PrintToString(log.Texts(LogLevel::Error));
}

// Loading goes on after the first problem and reports the rest in file order, states before
// transitions. The state with the empty name is not offered among the known states, so the last
// message lists only A. That transition also lacks a condition and an exit time, but only its
// unknown target is reported.
TEST_F(ControllerFiles, EveryProblemOfAFileIsReported) {
    std::vector<std::string> errors;
    AnimatorController::FromJson(Json::parse(R"({"states": [{"name": "A", "speed": "x"}, {"name": ""}],
                                                 "transitions": [{"from": "A", "to": "B"}]})"),
                                 "many.json", errors);
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "many.json: /states/0/speed: expected a number, got string \"x\"",
                          "many.json: /states/1/name: a state needs a name",
                          "many.json: /transitions/0/to: no state named \"B\"; states: A",
                      }));
}

TEST_F(ControllerFiles, ParameterDefaultsAndTheDefaultStateReachTheAnimator) {
    // Both states name this clip, so it has to be written before the controller is loaded.
    WriteClip("walk.json", 1, true, 0, 0);
    Write("d.controller.json", R"({
      "parameters": [{"name": "Speed", "type": "Float", "default": 0.4}, {"name": "IsSober", "type": "Bool", "default": true},
                     {"name": "Variant", "type": "Int", "default": 3}, {"name": "Dance", "type": "Trigger"}],
      "defaultState": "Walk",
      "states": [{"name": "Idle", "clip": "walk.json"}, {"name": "Walk", "clip": "walk.json"}]})");
    // The defaults in the file are all different from zero and false, so a value that was not
    // carried over would show up below.
    Animator* a = MakeCharacter("d.controller.json");
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.4f);
    EXPECT_TRUE(a->GetBool("IsSober"));
    EXPECT_EQ(a->GetInteger("Variant"), 3);
    // A trigger can have no default and starts unset; it is read here through GetBool.
    EXPECT_FALSE(a->GetBool("Dance"));
    // Walk is the second state in the list, so an animator that ignored defaultState and began
    // with the first would be in Idle.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Walk"));
}

// Goes from a live animator to saved JSON, to a template, to a second animator in the same scene,
// then checks what the two share and what each keeps for itself.
TEST_F(ControllerFiles, AnimatorFieldsSurviveTemplatesAndInstantiateAndCopiesPlayOnTheirOwn) {
    WriteClip("walk.json", 1, true, 0, 90);
    Write("w.controller.json", R"({"parameters": [{"name": "Level", "type": "Float"}],
                                   "states": [{"name": "Walk", "clip": "walk.json"}]})");
    Animator* a = MakeCharacter("w.controller.json");
    // Three fields of different kinds, a flag, an enum and a number, are set in code so that the
    // saved JSON must hold the current values. The enum is written by name, not as a number.
    a->ApplyRootMotion = true;
    a->UpdateMode = AnimatorUpdateMode::AnimatePhysics;
    a->Speed = 1.5f;
    Json saved = SaveTree(a->gameObject());
    const Json& fields = saved["components"][0];
    EXPECT_EQ(fields["type"], "Animator");
    EXPECT_EQ(fields["Controller"], "w.controller.json");
    EXPECT_EQ(fields["ApplyRootMotion"], true);
    EXPECT_EQ(fields["UpdateMode"], "AnimatePhysics");
    // 1.5 has an exact float form, so the saved number can be compared without a tolerance.
    EXPECT_EQ(fields["Speed"], 1.5);

    std::vector<std::string> errors;
    auto tpl = Template::FromJson(saved, "walker.json", errors);
    ASSERT_TRUE(tpl) << errors.front();
    // Saving the template again must give the same JSON, so nothing is lost or added between
    // loading and saving.
    EXPECT_EQ(SaveTree(tpl->Root()), saved);

    GameObject* copy = tpl->Instantiate(scene);
    auto* b = copy->GetComponent<Animator>();
    ASSERT_NE(b, nullptr);
    // Compares the asset pointers: the copy refers to the same loaded controller and does not load
    // one of its own.
    EXPECT_EQ(b->Controller.Target, a->Controller.Target) << "the controller asset is shared";
    a->SetFloat("Level", 2);
    // The file gives Level no default, so the copy still reads 0 after the first animator was set
    // to 2.
    EXPECT_FLOAT_EQ(b->GetFloat("Level"), 0) << "parameters are each animator's own";
    // Starts the copy halfway through the state, so the two animators are at different places when
    // time moves on.
    b->Play("Walk", 0.5f);
    Run(0.1f);
    // 0.1 seconds at speed 1.5 moves a one second clip on by 0.15. The copy reaches 0.5 + 0.15 =
    // 0.65, which also shows that it took over the speed; at normal speed it would be at 0.6.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().NormalizedTime, 0.15f, 1e-3f);
    EXPECT_NEAR(b->GetCurrentAnimatorStateInfo().NormalizedTime, 0.65f, 1e-3f);
}

}  // namespace
