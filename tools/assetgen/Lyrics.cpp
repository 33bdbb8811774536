/*
 * Chooses song lines from fixed Vietnamese lists and cuts them into syllables. A verse takes lines
 * from a shuffled index, and a chorus joins the title to a drawn ending and borrows two verse
 * lines. Every draw comes from the caller's Rng, so the same generator state gives the same words,
 * and changing the number or order of draws changes whatever is drawn later.
 */
#include "tools/assetgen/Lyrics.h"

#include <sstream>

namespace assetgen {
namespace {

// The shuffle depends on the size and order of this list, so adding or moving a line changes the
// words a given seed produces.
const std::vector<std::string>& pool() {
    static const std::vector<std::string> lines = {
        "Đêm nay mưa rơi trên phố vắng",
        "Gió khẽ ru lá vàng bay",
        "Em đi qua con đường nhỏ",
        "Ánh đèn vàng soi bóng hai ta",
        "Trăng lên cao trên dòng sông xanh",
        "Con đò nhỏ chở câu hát xa",
        "Ly cà phê thơm buổi sáng",
        "Sóng vỗ về bãi cát trắng",
        "Cánh đồng lúa chín vàng ươm",
        "Mây trắng bay qua đỉnh núi",
        "Cầu vồng lên sau cơn mưa",
        "Nhịp phố vui tiếng cười vang",
        "Mẹ ru con ngủ à ơi",
        "Ngày mai trời lại sáng",
        "Ta cùng hát bài ca mới",
        "Xe đạp chiều lăn bánh chậm",
        "Lồng đèn đỏ sáng đêm rằm",
        "Bé mèo nhảy múa tung tăng",
        "Hải đăng soi lối thuyền về",
        "Ao làng sen nở thơm ngát",
        "Nắng lên rồi mình đi thôi",
        "Bước chân ai nhẹ qua ngõ nhỏ",
        "Tiếng chim ca vang trên cành cây",
        "Nhớ quê nhà xa xôi",
        "Lòng vui như ngày hội",
        "Đèn xanh đèn đỏ ta chờ nhau",
        "Hát lên cho đời thêm vui",
        "Dù mưa hay nắng vẫn bên nhau",
        "Con đường về quê hương",
        "Thương ai đứng đợi bên hiên",
        "Chiều buông trên mái phố cổ",
        "Gió đưa hương lúa về làng",
        "Một hai ba mình cùng hát",
        "Vỗ tay theo nhịp nào",
        "Nhún nhảy theo điệu nhạc vui",
        "Sông quê hiền hòa trôi mãi",
        "Bầu trời xanh trong lành",
        "Ngàn sao lấp lánh trên cao",
    };
    return lines;
}

const std::vector<std::string>& hookTails() {
    static const std::vector<std::string> tails = {
        "ơi ta hát cùng nhau",
        "ơi nhớ mãi không quên",
        "ơi sáng mãi trong tim",
        "ơi ta về bên nhau",
        "ơi hát mãi không thôi",
    };
    return tails;
}

}  // namespace

Line Lyrics::split(const std::string& text) {
    Line out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        std::string clean;
        // Works byte by byte, which leaves accented letters whole because UTF-8 never uses these
        // ASCII values inside a longer character. A word made of punctuation alone disappears.
        for (char c : word)
            if (c != ',' && c != '.' && c != '!' && c != '?') clean += c;
        if (!clean.empty()) out.push_back(clean);
    }
    return out;
}

std::vector<Line> Lyrics::verse(Rng& rng, int count) {
    std::vector<size_t> order(pool().size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    rng.shuffle(order);
    std::vector<Line> out;
    // Lines do not repeat until `count` passes the size of the pool; after that the same shuffled
    // order starts again.
    for (int i = 0; i < count; ++i) out.push_back(split(pool()[order[static_cast<size_t>(i) % order.size()]]));
    return out;
}

std::vector<Line> Lyrics::chorus(Rng& rng, const std::string& title) {
    Line hook = split(title);
    // Long titles keep their first words so the hook still fits one phrase.
    if (hook.size() > 5) hook.resize(5);
    // The ending gives way, not the title: five title syllables and a five-syllable ending make
    // 10, so the ending drops its last one.
    Line tail = split(rng.pick(hookTails()));
    while (hook.size() + tail.size() > 9) tail.pop_back();
    hook.insert(hook.end(), tail.begin(), tail.end());
    // One call for both lines, so they come from different places in the pool.
    std::vector<Line> others = verse(rng, 2);
    return {hook, others[0], hook, others[1]};
}

}  // namespace assetgen
