// Cost of one preference set (committed at once) and one get on a file store, per type.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

namespace {

// One store on a temporary file, shared by all six benchmarks through store(), so a key still
// holds whatever an earlier benchmark last set.
struct Store {
    std::filesystem::path dir;
    engine::Prefs* prefs = nullptr;
    Store() {
        engine::Log::setMinStderrLevel(engine::LogLevel::Error);
        std::string tmpl = (std::filesystem::temp_directory_path() / "ballad-prefs-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data()) ? tmpl : std::filesystem::temp_directory_path().string();
        prefs = new engine::Prefs((dir / "prefs.sqlite").string());
    }
    ~Store() {
        // The store is deleted before its folder, so the file is not removed under a live store.
        // This remove_all reports a failure in ec instead of throwing it out of the destructor.
        delete prefs;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

engine::Prefs& store() {
    // Made on the first call and kept until exit. The benchmarks call store() before their timed
    // loops, so opening the file is not measured.
    static Store s;
    return *s.prefs;
}

// A handful of keys, as a frame would touch.
const std::string& key(int64_t i) {
    static const std::string keys[] = {"coins", "volume_music", "current_song", "best_score_w1", "lang"};
    // Walks the table in a circle: i = 7 gives 7 % 5 = 2, "current_song". The 5 must match the
    // table's length, and i must not be negative.
    return keys[i % 5];
}

void BM_SetInt(benchmark::State& state) {
    auto& p = store();
    int64_t i = 0;
    // The value moves with i, so consecutive sets of one key differ: "coins" gets 0, 5, 10.
    for (auto _ : state) p.setInt(key(i), static_cast<int>(i)), ++i;
    state.SetItemsProcessed(state.iterations());
}

void BM_GetInt(benchmark::State& state) {
    auto& p = store();
    // The setters use the same keys with other types, so the five are given ints before any timed
    // read.
    for (int k = 0; k < 5; ++k) p.setInt(key(k), k);
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(p.getInt(key(i++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_SetFloat(benchmark::State& state) {
    auto& p = store();
    int64_t i = 0;
    for (auto _ : state) p.setFloat(key(i), static_cast<float>(i) * 0.5f), ++i;
    state.SetItemsProcessed(state.iterations());
}

void BM_GetFloat(benchmark::State& state) {
    auto& p = store();
    for (int k = 0; k < 5; ++k) p.setFloat(key(k), 0.5f * k);
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(p.getFloat(key(i++)));
    state.SetItemsProcessed(state.iterations());
}

void BM_SetString(benchmark::State& state) {
    auto& p = store();
    const std::string value = "Bài hát số một";
    int64_t i = 0;
    for (auto _ : state) p.setString(key(i++), value);
    state.SetItemsProcessed(state.iterations());
}

void BM_GetString(benchmark::State& state) {
    auto& p = store();
    for (int k = 0; k < 5; ++k) p.setString(key(k), "Bài hát số một");
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(p.getString(key(i++)));
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_SetInt);
BENCHMARK(BM_GetInt);
BENCHMARK(BM_SetFloat);
BENCHMARK(BM_GetFloat);
BENCHMARK(BM_SetString);
BENCHMARK(BM_GetString);
