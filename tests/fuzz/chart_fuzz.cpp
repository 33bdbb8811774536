// libFuzzer entry for the chart loader: any bytes must give a loaded chart or a refused one,
// never a crash, and a loaded chart must keep the limits the round's cursor relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "round/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::setEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    LevelData chart;
    const bool ok = chart.loadFromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (ok != chart.loaded) std::abort();
    if (!ok && !chart.segments.empty()) std::abort();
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
