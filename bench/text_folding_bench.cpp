/*
 * Times the two text-folding functions over one shared list of titles, and the number formatter on
 * a value that keeps growing. Both folding benchmarks go through the whole list in each iteration
 * and scale their byte and item rates by it, so their figures can be compared directly.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "state/catalogue/StringUtils.h"

namespace {

// Titles and singers as the song list searches them, with some plain ASCII mixed in.
const std::vector<std::string>& titles() {
    static const std::vector<std::string> list = {
        "Bài Tập Đầu Tiên", "Phố Đêm Mưa",     "Đường Về Quê",         "Chiếc Lá Vàng",
        "Ánh Trăng Bờ Sông", "Nhảy Cùng Mèo",  "Bài Hát Mới",          "Hội Phố Cổ",
        "Đêm Rằm Tháng Tám", "Con Đò Nhỏ",     "Mưa Bóng Mây",         "Xe Đạp Chiều",
        "Ly Cà Phê Sữa",     "Bãi Cát Trắng",  "Hải Đăng",             "Ao Làng",
        "Cánh Đồng Lúa",     "Đỉnh Núi Xa",    "Cầu Vồng",             "Nhịp Phố",
        "Đèn Xanh Đèn Đỏ",   "Lời Ru Của Mẹ",  "Ngày Mai Trời Lại Sáng", "Ban Nhạc Đường Phố",
        "ĐƯỜNG PHỐ",         "Ballad Lane 2024", "Mạng làm sao thế nhể, vui lòng thử lại sau!",
    };
    return list;
}

// Counts bytes, not letters: "Ao Làng" has 7 characters but takes 8 bytes in UTF-8, as the à needs
// two.
int64_t totalBytes() {
    int64_t n = 0;
    for (const auto& t : titles()) n += static_cast<int64_t>(t.size());
    return n;
}

void BM_ConvertStringToUnUnicode(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& t : titles()) benchmark::DoNotOptimize(StringUtils::ConvertStringToUnUnicode(t));
    }
    state.SetBytesProcessed(state.iterations() * totalBytes());
    // One iteration folds all 27 titles, so 100 iterations count as 2,700 items.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(titles().size()));
}
BENCHMARK(BM_ConvertStringToUnUnicode);

void BM_ConvertToUnSign3(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& t : titles()) benchmark::DoNotOptimize(StringUtils::convertToUnSign3(t));
    }
    state.SetBytesProcessed(state.iterations() * totalBytes());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(titles().size()));
}
BENCHMARK(BM_ConvertToUnSign3);

// The value grows by 12345.6 a call, 0, 12345.6, 24691.2 and so on, so the formatter meets longer
// and longer numbers instead of one repeated input.
void BM_GetNumberDot(benchmark::State& state) {
    double v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StringUtils::getNumberDot(v));
        v += 12345.6;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetNumberDot);

}  // namespace
