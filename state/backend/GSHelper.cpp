#include "state/backend/GSHelper.h"

#include "engine/core/Log.h"
#include "engine/core/world/GameObject.h"
#include "engine/io/Paths.h"
#include "state/GameStatic.h"
#include "state/backend/GSRestAPI.h"
#include "state/config/GameConfig.h"
#include "state/files/ImageDownloader.h"

using engine::Json;
using engine::Log;

namespace {
constexpr const char* kBannerBackupObject = "ads_master.json";

// A song id read as text, whether the server sent a string or a number; "" otherwise.
std::string songIdOf(const engine::JsonDoc& song) {
    const engine::JsonDoc* id = engine::json::get(song, "song_id");
    if (!id) return "";
    if (id->is_string()) return id->get<std::string>();
    if (id->is_number_integer()) return std::to_string(id->get<long long>());
    return "";
}
}  // namespace

bool GSHelper::isRefused(const std::string& reply) {
    return reply.empty() || reply.find("No have function") != std::string::npos;
}

std::string GSHelper::allSongDataBody(int version, int id) {
    Json body = GetRequestBaseData();
    body["get_all_song_data"] = true;
    body["version"] = version;
    body["id"] = id;
    return engine::json::dump(body);
}

std::string GSHelper::songDataBody(const std::string& songId) {
    Json body = GetRequestBaseData();
    body["get_song_data"] = true;
    body["song_id"] = songId;
    return engine::json::dump(body);
}

std::string GSHelper::adsDataBody(const std::string& gameId, const std::string& adsId) {
    Json body = GetRequestBaseData();
    body["get_banner_ads"] = true;
    body["gameId"] = gameId;
    body["adsId"] = adsId;
    return engine::json::dump(body);
}

bool GSHelper::ensureClient() {
    if (GSRestAPI::Instance) return true;
    engine::GameObject::create("GSRestAPI")->addComponent<GSRestAPI>();
    return false;
}

void GSHelper::RQGetAllSongData(int version, int id, DoneCallback callback) {
    if (!ensureClient()) {
        if (callback) callback(false);
        return;
    }
    std::string body = allSongDataBody(version, id);
    GSRestAPI::Instance->GetRequest(
        body,
        [body, callback](const std::string& reply) {
            Log::info("ALL SONG DATA DOWNLOAD parrams : " + body);
            Log::info("ALL SONG DATA DOWNLOAD respons : " + reply);
            if (isRefused(reply)) {
                if (callback) callback(false);
                return;
            }
            // The whole online catalogue: read as the packaged one is, with its cap.
            auto parsed = engine::json::parseDoc(reply, "all song data", engine::json::kMaxCatalogueKeys);
            if (!parsed || !parsed->is_object()) {
                if (callback) callback(false);
                return;
            }
            if (callback) callback(true);
            const engine::JsonDoc* songs = engine::json::get(*parsed, "list_songs");
            size_t count = songs && songs->is_array() ? songs->size() : 0;
            Log::info("ALL SONG DATA DOWNLOAD new song count  : " + std::to_string(count) + " new version " +
                      std::to_string(engine::json::getInt64(*parsed, "new_version")));
            if (!songs || !songs->is_array()) return;
            for (const engine::JsonDoc& song : *songs) {
                std::string songId = song.is_object() ? songIdOf(song) : "";
                if (songId.empty()) {
                    Log::warning("ALL SONG DATA: an entry without a song_id is skipped");
                    continue;
                }
                GameStatic::setSongInfo(songId, engine::json::dump(song));
            }
        },
        [callback] {
            if (callback) callback(false);
        },
        "");
}

void GSHelper::RQGetSongData(const std::string& songId, DoneCallback callback) {
    if (!ensureClient()) {
        if (callback) callback(false);
        return;
    }
    GSRestAPI::Instance->Send(
        songDataBody(songId),
        [songId, callback](const BackendReply& reply) {
            bool ok = false;
            if (isRefused(reply.body)) {
                Log::warning("get_song_data refused for " + songId);
            } else if (!reply.success()) {
                Log::warning("get_song_data for " + songId + " answered HTTP " + std::to_string(reply.status) +
                             "; nothing stored");
            } else if (auto chart = engine::json::parse(reply.body); !chart || !chart->is_object()) {
                Log::warning("get_song_data for " + songId + " is not a chart; nothing stored");
            } else if (!engine::Paths::isSafeFileName(songId + ".json")) {
                Log::warning("get_song_data: refused the song id as a file name");
            } else {
                ok = ImageDownloader::writeText(songId + ".json", reply.body);
            }
            if (callback) callback(ok);
        },
        [callback] {
            if (callback) callback(false);
        },
        "");
}

void GSHelper::RQGetAdsData(const std::string& gameId, const std::string& adsId, BannerCallback callback) {
    if (!ensureClient()) {
        if (callback) callback(std::nullopt);
        return;
    }
    GSRestAPI::Instance->isUseBackupServer = GameConfig::isUseBackupServer > 0;
    GSRestAPI::Instance->GetRequest(
        adsDataBody(gameId, adsId),
        [gameId, adsId, callback](const std::string& reply) {
            Log::info("Banner + " + gameId + " - " + adsId + " : " + reply);
            std::optional<BannerDataList> list;
            if (!isRefused(reply) && reply != "{}") list = BannerDataList::fromJson(reply);
            if (callback) callback(std::move(list));
        },
        [callback] {
            if (callback) callback(std::nullopt);
        },
        kBannerBackupObject);
}
