// The ads gateway. Until an ad network is wired in, the game runs as it does without one: no interstitial is
// ever shown, and the caller goes on at once.
#pragma once

#include <functional>

#include "framework/flow/SingletonBehaviour.h"

namespace Classes::SDK {

class AdsController : public Core::SingletonBehaviour<AdsController> {
public:
    // Calls onClosed(isShown) exactly once; isShown is false while no ad network is present.
    void ShowInterstitialIfNeeded(std::function<void(bool isShown)> onClosed);
    int InterstitialRequests() const { return interstitialRequests; }

private:
    int interstitialRequests = 0;
};

}  // namespace Classes::SDK
