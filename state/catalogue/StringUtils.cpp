#include "state/catalogue/StringUtils.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "engine/ui/graphics/Text.h"

namespace {

struct FoldGroup {
    char plain;
    std::initializer_list<char32_t> letters;
};

// Lower-case forms, in the order the fold is defined.
const FoldGroup kFoldGroups[] = {
    {'a', {U'\u00E1', U'\u00E0', U'\u1EA3', U'\u00E3', U'\u1EA1', U'\u00E2', U'\u1EA5', U'\u1EA7', U'\u1EA9',
           U'\u1EAB', U'\u1EAD', U'\u0103', U'\u1EAF', U'\u1EB1', U'\u1EB3', U'\u1EB5', U'\u1EB7'}},
    {'d', {U'\u0111'}},
    {'e', {U'\u00E9', U'\u00E8', U'\u1EBB', U'\u1EBD', U'\u1EB9', U'\u00EA', U'\u1EBF', U'\u1EC1', U'\u1EC3',
           U'\u1EC5', U'\u1EC7'}},
    {'i', {U'\u00ED', U'\u00EC', U'\u1EC9', U'\u0129', U'\u1ECB'}},
    {'o', {U'\u00F3', U'\u00F2', U'\u1ECF', U'\u00F5', U'\u1ECD', U'\u00F4', U'\u1ED1', U'\u1ED3', U'\u1ED5',
           U'\u1ED7', U'\u1ED9', U'\u01A1', U'\u1EDB', U'\u1EDD', U'\u1EDF', U'\u1EE1', U'\u1EE3'}},
    {'u', {U'\u00FA', U'\u00F9', U'\u1EE7', U'\u0169', U'\u1EE5', U'\u01B0', U'\u1EE9', U'\u1EEB', U'\u1EED',
           U'\u1EEF', U'\u1EF1'}},
    {'y', {U'\u00FD', U'\u1EF3', U'\u1EF7', U'\u1EF9', U'\u1EF5'}},
};

// Every replacement is one ASCII letter, which no later pair can match, so one pass over the
// code points gives the same result as replacing pair after pair. Two direct tables cover the
// only ranges the letters live in: U+00C0..U+01B0 (two-byte UTF-8) and U+1EA0..U+1EF9.
constexpr char32_t kLowFirst = 0x00C0, kLowLast = 0x01B0;
constexpr char32_t kVietFirst = 0x1EA0, kVietLast = 0x1EF9;

struct FoldTables {
    std::array<char, kLowLast - kLowFirst + 1> low{};
    std::array<char, kVietLast - kVietFirst + 1> viet{};

    void put(char32_t cp, char c) {
        if (cp >= kLowFirst && cp <= kLowLast) low[cp - kLowFirst] = c;
        else if (cp >= kVietFirst && cp <= kVietLast) viet[cp - kVietFirst] = c;
    }

    FoldTables() {
        for (const auto& g : kFoldGroups) {
            const char upperPlain = static_cast<char>(g.plain - 'a' + 'A');
            for (char32_t lower : g.letters) {
                put(lower, g.plain);
                // Latin-1 capitals sit 0x20 below; in Latin Extended and U+1Exx each capital
                // directly precedes its small letter.
                put(lower < 0x100 ? lower - 0x20 : lower - 1, upperPlain);
            }
        }
    }
};

const FoldTables& foldTables() {
    static const FoldTables tables;
    return tables;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::string groupDigits(std::string_view digits, bool negative, std::string_view sep) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 * sep.size() + 1);
    if (negative) out.push_back('-');
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.append(sep);
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace

std::string StringUtils::ConvertStringToUnUnicode(std::string_view text) {
    const FoldTables& t = foldTables();
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && i + 1 < n && isContinuation(static_cast<unsigned char>(text[i + 1]))) {
            const char32_t cp = (char32_t(b & 0x1F) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3F);
            const char plain = (cp >= kLowFirst && cp <= kLowLast) ? t.low[cp - kLowFirst] : 0;
            if (plain) out.push_back(plain);
            else out.append(text.substr(i, 2));
            i += 2;
            continue;
        }
        if (b == 0xE1 && i + 2 < n && isContinuation(static_cast<unsigned char>(text[i + 1])) &&
            isContinuation(static_cast<unsigned char>(text[i + 2]))) {
            const char32_t cp = (char32_t(b & 0x0F) << 12) |
                                (char32_t(static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6) |
                                (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            const char plain = (cp >= kVietFirst && cp <= kVietLast) ? t.viet[cp - kVietFirst] : 0;
            if (plain) out.push_back(plain);
            else out.append(text.substr(i, 3));
            i += 3;
            continue;
        }
        // Any other sequence, valid or not, is copied byte by byte.
        out.push_back(static_cast<char>(b));
        ++i;
    }
    return out;
}

std::string StringUtils::convertToUnSign3(std::string_view text) {
    if (!engine::unicode::isValidUtf8(text)) {
        // Decoding would turn the bad bytes into U+FFFD; hand the text back as it came.
        engine::Log::warning("convertToUnSign3: text is not valid UTF-8, left unchanged");
        return std::string(text);
    }
    const std::vector<char32_t> cps = engine::unicode::decode(engine::unicode::nfd(text));
    std::vector<char32_t> kept;
    kept.reserve(cps.size());
    for (char32_t cp : cps) {
        if (engine::unicode::isCombiningDiacritical(cp)) continue;
        if (cp == U'\u0111') cp = U'd';
        else if (cp == U'\u0110') cp = U'D';
        kept.push_back(cp);
    }
    return engine::unicode::encode(kept);
}

std::string StringUtils::getNumberDot(double value) { return getNumberDot(value, kDefaultGroupSeparator); }

std::string StringUtils::getNumberDot(double value, std::string_view groupSeparator) {
    if (!std::isfinite(value)) {
        engine::Log::warning("getNumberDot: value is not a finite number, shown as 0");
        return "0";
    }
    char buf[400];
    std::to_chars_result res;
    bool negative = false;
    // Halves round away from zero, as the display format does (2.5 -> 3).
    if (std::fabs(value) < 9.2e18) {
        const long long r = std::llround(value);
        negative = r < 0;
        const unsigned long long mag = negative ? 0ULL - static_cast<unsigned long long>(r)
                                                : static_cast<unsigned long long>(r);
        res = std::to_chars(buf, buf + sizeof buf, mag);
    } else {
        // Beyond 64 bits every double is already whole.
        negative = value < 0;
        res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 0);
    }
    if (res.ec != std::errc()) return "0";
    return groupDigits(std::string_view(buf, static_cast<size_t>(res.ptr - buf)), negative, groupSeparator);
}

void StringUtils::start() {
    for (const auto& ref : tranlateText)
        if (engine::ui::Text* text = ref.get()) text->text = text->gameObject()->name();
}
