// libFuzzer entry for the chart loader: any bytes must give a loaded chart or a refused one,
// never a crash, and a loaded chart must keep the limits the round's cursor relies on. The
// loader reads JSON itself, so it must also agree with nlohmann's reader on what is JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "round/chart/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelData chart;
    const bool ok = chart.loadFromText(text, "fuzz");
    if (ok != chart.loaded) std::abort();
    if (!ok && !chart.segments.empty()) std::abort();

    std::string_view json = text;
    if (json.substr(0, 3) == "\xEF\xBB\xBF") json.remove_prefix(3);
    const bool isJson = engine::Json::accept(json.begin(), json.end());
    if (!isJson && ok) std::abort();
    const std::string& cause = chart.loadError;
    if (isJson && cause.starts_with("invalid JSON") && cause.find("nested deeper") == std::string::npos) std::abort();
    for (const auto& seg : chart.segments) {
        if (seg.notes.empty()) std::abort();
        for (const auto& group : seg.notes) {
            if (group.empty()) std::abort();
            for (const auto& row : group)
                if (row.notes.empty()) std::abort();
        }
    }
    return 0;
}
