#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Json.h"

// One promotional banner as the backend sends it; the JSON member names are these field names.
struct BannerData {
    std::string gameId;
    std::string adsId;
    std::string url;
    std::string imageUrl;
    std::string text;
};

// The backend's banner reply: {"list": [BannerData...]}. Members of another type read as empty,
// as the record mapper does; a reply that is not an object maps to none.
struct BannerDataList {
    std::vector<BannerData> list;
    bool hasList = false;  // the reply held a "list" array

    static std::optional<BannerDataList> fromJson(const std::string& text);
};
