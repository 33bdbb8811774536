// libFuzzer entry for the remote configuration reader: any bytes give the values of one JSON
// object or none, never a crash, and the reader agrees with nlohmann's on what is JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/services/Analytics.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto values = engine::FileAnalytics::readRemoteConfig(text, "fuzz");
    if (!values) return 0;
    // Read values come only from an object; the game's JSON reader allows comments and a BOM.
    std::string_view json = text;
    if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);
    const bool isJson = engine::JsonDoc::accept(json.begin(), json.end(), /*ignore_comments=*/true);
    if (!isJson) std::abort();
    if (values->size() > engine::json::kMaxKeys) std::abort();
    return 0;
}
