// The effects list and the colour-overlay effects on the virtual clock: the list taken when the base is made
// (later effects not in it, exact classes only), the implementation instance cast and cached, a fade that
// shows, tweens and hides its overlay and drops a second fade, the white and black blinks with their
// timings and the order of every event, a fade without its overlay, and a blink without a fade effect.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "framework/effects/BlinkEffect.h"
#include "framework/effects/GameEffectsImplementationBase.h"
#include "tests/support/SceneFixture.h"

namespace Classes::Core::Effects {
namespace {

using engine::Color;
using engine::GameObject;

// Adds nothing to FadeEffect; it exists to tell a lookup by exact class from one that accepts
// subclasses.
class SpecialFade : public FadeEffect {};
// Passes itself as the template argument, which is how the base knows the class to return from
// ImplementationInstance.
class ProjectEffects : public GameEffectsImplementationBase<ProjectEffects> {};

class FadeBlinkTest : public tipsy::test::SceneTest {
protected:
    // The effects list is static and not part of the scene, so it is emptied before and after each
    // test; entries from one test would otherwise be found by the next.
    void SetUp() override { GameEffectsBase::SetEffects({}); }
    void TearDown() override { GameEffectsBase::SetEffects({}); }

    // A fade effect with its overlay, a blink effect, and the effects list taken after them.
    void MakeEffects() {
        GameObject* overlay = scene.CreateGameObject("Overlay");
        image = overlay->AddComponent<engine::Image>();
        // Hidden at the start, so that a fade has to show it.
        image->setEnabled(false);
        GameObject* fx = scene.CreateGameObject("Effects");
        fade = fx->AddComponent<FadeEffect>();
        fade->Overlay = image;
        blink = fx->AddComponent<BlinkEffect>();
        // Has to come after the fade and the blink: the list is taken when this component is made,
        // and the blink finds its fade through that list.
        fx->AddComponent<GameEffectsBase>();
        // The payload is appended to the event name. The default blinks carry an empty one, so
        // their entries read "FadeStarted " with a trailing space.
        fade->FadeStarted.Add([this](const FadeEffect&, const FadeEffect::FadeEventArgs& e) {
            rec.Add("FadeStarted " + e.Data.Payload);
        });
        fade->FadeComplete.Add([this](const FadeEffect&, const FadeEffect::FadeEventArgs& e) {
            rec.Add("FadeComplete " + e.Data.Payload);
        });
        blink->InComplete.Add([this](const BlinkEffect&, const EventArgs&) { rec.Add("InComplete"); });
        blink->OutComplete.Add([this](const BlinkEffect&, const EventArgs&) { rec.Add("OutComplete"); });
        blink->BlinkComplete.Add([this](const BlinkEffect& b, const GenericEventArgs<BlinkEffect*>& e) {
            // The suffix is added if the event carries the sending blink itself and IsBlinking is
            // still true inside the handler, which pins down that the blinking state is cleared
            // after the event.
            rec.Add(std::string("BlinkComplete") + (e.Data == &b && b.IsBlinking() ? " while blinking" : ""));
        });
    }
    // Seconds until the blink reports its end (or `limit`).
    float TimeToBlinkEnd(float limit = 2) {
        float t = 0;
        // The limit ends the loop if a blink does not finish. The result is a multiple of the
        // 0.005 s frame, so it can overshoot the true end by up to one frame, and it is 0 when
        // nothing is blinking.
        while (blink->IsBlinking() && t < limit) {
            Step(1, 0.005f);
            t += 0.005f;
        }
        return t;
    }

    engine::Image* image = nullptr;
    FadeEffect* fade = nullptr;
    BlinkEffect* blink = nullptr;
    tipsy::test::CallRecorder rec;
};

TEST_F(FadeBlinkTest, TheListHoldsTheEffectsPresentWhenTheBaseIsMadeAndLookupsWantTheExactClass) {
    EXPECT_TRUE(GameEffectsBase::Effects().empty());
    GameObject* a = scene.CreateGameObject("A");
    auto* special = a->AddComponent<SpecialFade>();
    GameObject* hidden = scene.CreateGameObject("Hidden");
    hidden->AddComponent<BlinkEffect>();
    hidden->SetActive(false);
    scene.CreateGameObject("Base")->AddComponent<GameEffectsBase>();
    ASSERT_EQ(GameEffectsBase::Effects().size(), 1u) << "effects on inactive objects are left out";
    EXPECT_EQ(GameEffectsBase::Effects()[0].get(), special);
    // Two lookups with different rules: the list compares exact classes, while the search in the
    // scene accepts SpecialFade as a FadeEffect.
    EXPECT_EQ(GameEffectsBase::GetEffectInstanceInInstance<FadeEffect>(), nullptr)
        << "a subclass is no match";
    EXPECT_EQ(GameEffectsBase::GetEffectInstanceInInstance<SpecialFade>(), special);
    EXPECT_EQ(GameEffect::GetInstanceInScene<FadeEffect>(), special) << "the scene search takes subclasses";

    auto* later = a->AddComponent<FadeEffect>();
    EXPECT_EQ(GameEffectsBase::GetEffectInstanceInInstance<FadeEffect>(), nullptr) << "added after the list";
    scene.CreateGameObject("Base2")->AddComponent<GameEffectsBase>();
    // The new list holds both the SpecialFade and the plain FadeEffect, and the exact match picks
    // the plain one even though the other was added first.
    EXPECT_EQ(GameEffectsBase::GetEffectInstanceInInstance<FadeEffect>(), later)
        << "a new base takes a new list";
}

TEST_F(FadeBlinkTest, TheImplementationInstanceIsTheBaseAsItsOwnClassCached) {
    auto* own = scene.CreateGameObject("Own")->AddComponent<ProjectEffects>();
    EXPECT_EQ(ProjectEffects::ImplementationInstance(), own);
    // The second call takes the cached path and has to give the same pointer.
    EXPECT_EQ(ProjectEffects::ImplementationInstance(), own);
}

TEST_F(FadeBlinkTest, TheImplementationInstanceIsNoneWhenTheBaseIsOfAnotherClass) {
    scene.CreateGameObject("Plain")->AddComponent<GameEffectsBase>();
    // The cast to a class the base does not have gives null. Run after the test above in one
    // process, it also needs the instance cached there to be given up.
    EXPECT_EQ(ProjectEffects::ImplementationInstance(), nullptr);
}

TEST_F(FadeBlinkTest, AFadeShowsTweensAndHidesItsOverlayAndDropsASecondFadeMeanwhile) {
    MakeEffects();
    FadeEffect::FadeInfo toBlack(Color(0, 0, 0, 0), Color(0, 0, 0, 1), 0.2f, engine::Ease::Linear, "first");
    fade->StartFade(toBlack);
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"FadeStarted first"}))
        << "raised before StartFade returns";
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color, Color(0, 0, 0, 0));
    EXPECT_TRUE(fade->IsFading());
    // This fade lasts 1 s, so if it replaced or followed the first one, the overlay would still be
    // fading at the check after 0.22 s.
    fade->StartFade(FadeEffect::FadeInfo(Color::white(), Color::white(), 1, engine::Ease::Linear, "second"));
    EXPECT_EQ(fade->LastFadeInfo().Payload, "first");
    // Half of the 0.2 s has passed, so the linear alpha is about 0.5; the wide tolerance allows
    // for whole frames.
    StepSeconds(0.1f);
    EXPECT_NEAR(image->color.a, 0.5f, 0.1f);
    StepSeconds(0.12f);
    EXPECT_FALSE(fade->IsFading());
    EXPECT_FALSE(image->enabled()) << "a fade to opaque black ends with the overlay hidden";
    // The end colour had alpha 1, so this value comes from a reset made when the fade completes,
    // not from the tween.
    EXPECT_EQ(image->color, Color(0, 0, 0, 0));
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"FadeStarted first", "FadeComplete first"}));
}

// One default blink: Play is a plain function pointer, so the lambdas in the table must not
// capture anything, and Total is the time in seconds for both fades together.
struct BlinkCase {
    const char* Name;
    void (*Play)(BlinkEffect&);
    float Total;
    Color Peak;
};

TEST_F(FadeBlinkTest, DefaultBlinksTakeTheirTimeAndRaiseEveryEventInOrder) {
    const BlinkCase cases[] = {
        {"white", [](BlinkEffect& b) { b.PlayDefaultWhiteBlink(); }, 0.25f, Color(1, 1, 1, 1)},
        {"black", [](BlinkEffect& b) { b.PlayDefaultBlackBlink(); }, 0.4f, Color(0, 0, 0, 1)},
    };
    MakeEffects();
    // Both blinks run on the same effects, so the second one also shows that the first left
    // nothing behind.
    for (const BlinkCase& c : cases) {
        rec.Clear();
        c.Play(*blink);
        EXPECT_TRUE(blink->IsBlinking());
        // Stops 0.01 s short of the peak. For white that is 0.115 s of 0.25 s, which leaves 0.135
        // s to the end, the value expected below as half the total plus 0.01.
        StepSeconds(c.Total / 2 - 0.01f);
        EXPECT_NEAR(image->color.a, 1, 0.1f) << c.Name << " at its peak";
        // The alpha is still slightly under 1 here, so it is replaced by 1 and just the colour
        // channels are compared.
        EXPECT_EQ(Color(image->color.r, image->color.g, image->color.b, 1), c.Peak) << c.Name;
        float rest = TimeToBlinkEnd();
        EXPECT_NEAR(c.Total / 2 + 0.01f, rest, 0.02f) << c.Name;
        EXPECT_FALSE(image->enabled());
        EXPECT_EQ(image->color, Color(0, 0, 0, 0));
        // A blink is two fades in a row. The second fade is started before InComplete is raised,
        // so a handler of InComplete already finds the way out running; OutComplete then comes
        // before BlinkComplete.
        EXPECT_EQ(rec.Calls,
                  (std::vector<std::string>{"FadeStarted ", "FadeComplete ", "FadeStarted ", "InComplete",
                                            "FadeComplete ", "OutComplete", "BlinkComplete while blinking"}))
            << c.Name;
    }
}

TEST_F(FadeBlinkTest, AFadeWithoutItsOverlaySaysSoOnceAndBlinksStillRunTheirCourse) {
    MakeEffects();
    fade->Overlay = nullptr;
    // Two blinks make four fades without an overlay. The second round shows that the error line is
    // logged once for all of them and that timing and events do not depend on the overlay.
    for (int round = 0; round < 2; ++round) {
        rec.Clear();
        blink->PlayDefaultWhiteBlink();
        EXPECT_NEAR(TimeToBlinkEnd(), 0.25f, 0.02f) << round;
        EXPECT_EQ(rec.Calls.size(), 7u) << round;
        EXPECT_EQ(rec.Calls.back(), "BlinkComplete while blinking") << round;
    }
    EXPECT_FALSE(image->enabled()) << "the unset overlay is left alone";
    EXPECT_EQ(
        log.Count("FadeEffect on \"Effects\": no Overlay graphic set; fades run without showing anything"),
        1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(FadeBlinkTest, ABlinkWithoutAFadeEffectSaysSoAndEnds) {
    auto* lone = scene.CreateGameObject("Lone")->AddComponent<BlinkEffect>();
    scene.CreateGameObject("Base")->AddComponent<GameEffectsBase>();
    lone->PlayDefaultWhiteBlink();
    // No frame has been stepped: the blink gives up inside the play call, so code waiting for
    // IsBlinking to turn false does not hang.
    EXPECT_FALSE(lone->IsBlinking());
    EXPECT_EQ(
        log.Count("BlinkEffect on \"Lone\": no FadeEffect among the scene's effects; the blink cannot play"),
        1);
}

}  // namespace
}  // namespace Classes::Core::Effects
