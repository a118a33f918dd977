/*
 * Counts each request for a rating and answers false, since nothing is shown.
 */
#include "sdk/StoreReviewController.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::SDK {

bool StoreReviewController::TryRequestRating() {
    ++ratingRequests;
    return false;
}

}  // namespace Classes::SDK

TIPSY_COMPONENT(Classes::SDK::StoreReviewController);
