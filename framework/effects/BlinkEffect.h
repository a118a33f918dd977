// A flash of the screen and back: a fade-in and a fade-out chained on the scene's FadeEffect, the second
// started in the same frame as the first ends so no gap shows. Listeners hear when the fade-in has ended,
// when the fade-out has ended and when the whole blink is over.
#pragma once

#include "engine/core/Ref.h"
#include "framework/effects/FadeEffect.h"
#include "framework/flow/EventArgs.h"
#include "framework/flow/EventHandler.h"

namespace Classes::Core::Effects {

class BlinkEffect : public GameEffect {
public:
    using FadeInfo = FadeEffect::FadeInfo;

    class BlinkInfo {
    public:
        FadeInfo FadeIn;
        FadeInfo FadeOut;
        static void Describe(engine::FieldTable<BlinkInfo>& t);
    };

    static const FadeInfo DefaultInWhite;   // white, alpha 0 to 1 in 0.125 s, linear
    static const FadeInfo DefaultOutWhite;  // white, alpha 1 to 0 in 0.125 s, linear
    static const FadeInfo DefaultInBlack;   // black, alpha 0 to 1 in 0.2 s, linear
    static const FadeInfo DefaultOutBlack;  // black, alpha 1 to 0 in 0.2 s, linear

    Event<const BlinkEffect&, const GenericEventArgs<BlinkEffect*>&> BlinkComplete;
    Event<const BlinkEffect&, const EventArgs&> InComplete;   // the fade-in ended, the fade-out has begun
    Event<const BlinkEffect&, const EventArgs&> OutComplete;  // the fade-out ended

    static void Describe(engine::FieldTable<BlinkEffect>& t);

    const FadeInfo& CurrentIn() const { return currentIn; }
    const FadeInfo& CurrentOut() const { return currentOut; }
    bool IsBlinking() const { return isBlinking; }

    void Play(const BlinkInfo& blinkInfo);
    void Play(const FadeInfo& fadeIn, const FadeInfo& fadeOut);
    void PlayDefaultWhiteBlink();
    void PlayDefaultBlackBlink();

protected:
    virtual void OnBlinkComplete(const GenericEventArgs<BlinkEffect*>& e);
    virtual void OnInComplete(const EventArgs& e);
    virtual void OnOutComplete(const EventArgs& e);

private:
    using FadeHandler = EventHandler<const FadeEffect&, const FadeEffect::FadeEventArgs&>;
    void StartBlink();
    void FadeInEnded();
    void FadeOutEnded();
    void MakeHandlers();

    FadeInfo currentIn, currentOut;
    bool isBlinking = false;
    FadeHandler inHandler, outHandler;
    engine::Ref<FadeEffect> subscribedTo;
};

}  // namespace Classes::Core::Effects
