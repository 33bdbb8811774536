/*
 * Reads and writes UTF-8 and layers utf8proc's normalisation and case tables on top. sequenceAt
 * decides what is well formed and append does the encoding; decoding, counting, cutting and case
 * mapping are loops built on that pair. The loops step over a malformed byte one position at a
 * time, so they get through any input, but they differ in what they make of it: decode substitutes
 * U+FFFD, mapCodePoints copies the byte, isValidUtf8 stops with false. No state is kept between
 * calls.
 */
#include "engine/text/Unicode.h"

#include <utf8proc.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine::unicode {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the well-formed sequence starting at s[i], or 0 when it is not one.
// Rejects overlong forms, surrogates and anything above U+10FFFF.
size_t sequenceAt(std::string_view s, size_t i, char32_t& cp) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    size_t len;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        // min is the smallest code point that needs this length, and cp starts with the payload
        // bits of the lead byte. C0 80 would decode to 0, below 0x80, so the check after the loop
        // refuses it as overlong.
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        // A continuation byte (80..BF) or F8..FF cannot start a sequence. cp is left unwritten
        // here, so callers may use it only when the length is not 0.
        return 0;
    }
    // A sequence cut off by the end of the text is refused before the loop can read past it.
    if (i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char b = byte(i + k);
        if ((b & 0xC0) != 0x80) return 0;
        // Six payload bits are added per byte: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool isScalar(char32_t cp) { return cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF); }

// The result stays well-formed UTF-8 whatever value comes in, because surrogates and values above
// U+10FFFF are replaced first. U+00E9 takes the two-byte branch: 0xC0 | 3 gives C3 and 0x80 | 0x29
// gives A9.
void append(std::string& out, char32_t cp) {
    if (!isScalar(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Maps every well-formed code point; stray bytes pass through untouched so a bad name stays
// byte-for-byte what it was.
template <class Fn>
std::string mapCodePoints(std::string_view s, Fn fn) {
    std::string out;
    // An estimate, since a mapped letter can need more or fewer bytes than its source.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t len = sequenceAt(s, i, cp);
        if (len == 0) {
            out += s[i];
            ++i;
            continue;
        }
        append(out, fn(cp));
        i += len;
    }
    return out;
}

// The explicit length lets zero bytes inside the text survive, as UTF8PROC_NULLTERM is not among
// the options. `form` serves the log message alone.
std::string normalise(std::string_view s, utf8proc_option_t options, const char* form) {
    if (s.empty()) return {};
    utf8proc_uint8_t* mapped = nullptr;
    utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(s.data()),
                                      static_cast<utf8proc_ssize_t>(s.size()), &mapped, options);
    // utf8proc reports failure as a negative count. The buffer comes from malloc and belongs to
    // the caller, so both paths free it; freeing null does nothing.
    if (n < 0 || !mapped) {
        std::free(mapped);
        Log::warning(std::string("unicode: ") + form + " skipped, text is not valid UTF-8 (" +
                     utf8proc_errmsg(n) + ")");
        return std::string(s);
    }
    std::string out(reinterpret_cast<const char*>(mapped), static_cast<size_t>(n));
    std::free(mapped);
    return out;
}

// Simple case folding: the full folding when it is a single code point, else the lower case
// (which is what the simple mapping gives for those few letters).
char32_t fold(char32_t cp) {
    if (!isScalar(cp)) return cp;
    utf8proc_int32_t buf[4];
    int boundclass = 0;
    utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(cp), buf, 4, UTF8PROC_CASEFOLD,
                                                 &boundclass);
    // U+00DF folds fully to "ss", so n is 2 and the lower case is used instead. One code point in,
    // one out; "ss" therefore does not equal that letter.
    if (n == 1) return static_cast<char32_t>(buf[0]);
    return toLower(cp);
}

}  // namespace

bool isValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t len = sequenceAt(s, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t cp;
        size_t len = sequenceAt(s, i, cp);
        if (len == 0) {
            out.push_back(kReplacement);
            ++i;
        } else {
            out.push_back(cp);
            i += len;
        }
    }
    return out;
}

std::string encode(const std::vector<char32_t>& cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) append(out, cp);
    return out;
}

std::string encode(char32_t cp) {
    std::string out;
    append(out, cp);
    return out;
}

// A malformed byte counts as one, so the result matches decode(s).size().
size_t codePointCount(std::string_view s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++count) {
        char32_t cp;
        size_t len = sequenceAt(s, i, cp);
        i += len == 0 ? 1 : len;
    }
    return count;
}

// Cuts between sequences, so no code point is split, but a combining mark can be parted from its
// base: "e" followed by U+0301 gives a bare "e" for n = 1.
std::string prefix(std::string_view s, size_t n) {
    size_t i = 0;
    for (size_t count = 0; count < n && i < s.size(); ++count) {
        char32_t cp;
        size_t len = sequenceAt(s, i, cp);
        i += len == 0 ? 1 : len;
    }
    return std::string(s.substr(0, i));
}

std::string clip(std::string_view s, size_t n) {
    std::string out = prefix(s, n);
    // The prefix is shorter in bytes exactly when something was cut. The ellipsis comes on top of
    // n: clip("hello", 3) gives "hel…", four code points.
    if (out.size() < s.size()) out += "\u2026";
    return out;
}

std::string nfd(std::string_view s) {
    // Without UTF8PROC_COMPAT the mappings are canonical ones, so a ligature such as U+FB01 is
    // kept.
    return normalise(s, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE), "NFD");
}

std::string nfc(std::string_view s) {
    return normalise(s, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE), "NFC");
}

bool isCombiningDiacritical(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }

char32_t toLower(char32_t cp) {
    if (!isScalar(cp)) return cp;
    return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp)));
}

char32_t toUpper(char32_t cp) {
    if (!isScalar(cp)) return cp;
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp)));
}

// Maps one code point to one, without looking at neighbours or language, so the number of code
// points stays the same.
std::string toLower(std::string_view s) {
    return mapCodePoints(s, [](char32_t cp) { return toLower(cp); });
}

std::string toUpper(std::string_view s) {
    return mapCodePoints(s, [](char32_t cp) { return toUpper(cp); });
}

// Neither side is normalised: a precomposed é and "e" plus U+0301 compare as different. Malformed
// bytes must match exactly.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a == b) return true;
    return mapCodePoints(a, fold) == mapCodePoints(b, fold);
}

}  // namespace engine::unicode
