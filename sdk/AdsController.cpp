/*
 * Counts each interstitial request and reports false to the callback, if there is one, before
 * returning.
 */
#include "sdk/AdsController.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::SDK {

void AdsController::ShowInterstitialIfNeeded(std::function<void(bool isShown)> onClosed) {
    ++interstitialRequests;
    if (onClosed) onClosed(false);
}

}  // namespace Classes::SDK

TIPSY_COMPONENT(Classes::SDK::AdsController);
