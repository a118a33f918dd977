// The store's rating prompt. Until a store is wired in, it never asks.
#pragma once

#include "framework/flow/SingletonBehaviour.h"

namespace Classes::SDK {

class StoreReviewController : public Core::SingletonBehaviour<StoreReviewController> {
public:
    // Whether the prompt was shown; always false while no store is present.
    bool TryRequestRating();
    int RatingRequests() const { return ratingRequests; }

private:
    int ratingRequests = 0;
};

}  // namespace Classes::SDK
