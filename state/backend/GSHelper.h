#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/io/Json.h"
#include "framework/base/Singleton.h"
#include "state/backend/BannerData.h"

// Builds the three requests the game knows and turns their replies into stored song data, a
// stored chart file or a banner list. A refused reply (empty, or "No have function") is a
// failure. A chart is written only from a 2xx reply holding a JSON object, atomically, under an
// id that names a plain file, so an error page never stands in for a chart. Without a client the
// first request makes one and fails at once; the next one is sent.
class GSHelper : public Singleton<GSHelper> {
public:
    using DoneCallback = std::function<void(bool)>;
    using BannerCallback = std::function<void(std::optional<BannerDataList>)>;

    static engine::Json GetRequestBaseData() { return engine::Json::object(); }

    void RQGetAllSongData(int version, int id, DoneCallback callback);
    void RQGetSongData(const std::string& songId, DoneCallback callback);
    void RQGetAdsData(const std::string& gameId, const std::string& adsId, BannerCallback callback);

    static bool isRefused(const std::string& reply);

    // The bodies as sent, byte for byte.
    static std::string allSongDataBody(int version, int id);
    static std::string songDataBody(const std::string& songId);
    static std::string adsDataBody(const std::string& gameId, const std::string& adsId);

private:
    // False when there was no client (one is made now).
    static bool ensureClient();
};
