// libFuzzer entry for the ads settings reader: any bytes give settings within the bounds the
// simulated networks rely on (the defaults where a value is bad), never a crash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/services/AdSettings.h"

namespace {

bool seconds(double v) { return std::isfinite(v) && v >= 0 && v <= 86400; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::AdSettings s = engine::AdSettings::fromJson(text, "fuzz");
    if (!seconds(s.countdown) || !seconds(s.autoClose)) std::abort();
    if (!seconds(s.primary.loadDelay) || !seconds(s.video.loadDelay)) std::abort();
    if (!(s.bannerHeightRatio > 0 && s.bannerHeightRatio < 1)) std::abort();
    for (const std::string* id : {&s.primaryAppId, &s.bannerUnitId, &s.interstitialUnitId, &s.rewardedUnitId,
                                  &s.videoGameId})
        if (id->empty()) std::abort();
    return 0;
}
