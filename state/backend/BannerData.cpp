#include "state/backend/BannerData.h"

std::optional<BannerDataList> BannerDataList::fromJson(const std::string& text) {
    auto parsed = engine::json::parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    BannerDataList out;
    const engine::Json* list = engine::json::get(*parsed, "list");
    if (!list || !list->is_array()) return out;
    out.hasList = true;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        using engine::json::getString;
        out.list.push_back({getString(item, "gameId"), getString(item, "adsId"), getString(item, "url"),
                            getString(item, "imageUrl"), getString(item, "text")});
    }
    return out;
}
