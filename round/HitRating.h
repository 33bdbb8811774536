#pragma once

// How close to the tap line a player box was hit.
enum class HitRating : int { PERFECT = 0, GOOD = 1, COOL = 2, BAD = 3 };

inline const char* hitRatingName(HitRating r) {
    switch (r) {
        case HitRating::PERFECT: return "PERFECT";
        case HitRating::GOOD: return "GOOD";
        case HitRating::COOL: return "COOL";
        case HitRating::BAD: return "BAD";
    }
    return "BAD";
}
