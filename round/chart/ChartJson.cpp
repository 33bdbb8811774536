// The chart's JSON reader: text to a flat tree, strict UTF-8, numbers and nesting kept in bounds.
#include "round/chart/ChartJson.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "engine/text/Unicode.h"
#include "round/chart/LevelData.h"

namespace chartjson {

// The three number kinds differ only in how the value is stored, so messages show them under one
// name.
const char* typeName(const Value& v) {
    switch (v.kind) {
        case Kind::Null: return "null";
        case Kind::Boolean: return "boolean";
        case Kind::Unsigned:
        case Kind::Integer:
        case Kind::Float: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Object: return "object";
    }
    return "value";
}

namespace {

// Recursive descent over the text with one cursor, p_. Each parsing method starts on the first
// character of its element and leaves p_ just behind the last one; white space between elements is
// skipped by the callers. A false result means that error is set, and it is passed straight up
// without trying to go on.
class Reader {
public:
    Reader(std::string_view text, Doc& doc) : text_(text), p_(text.data()), end_(text.data() + text.size()), doc_(doc) {
        // A starting guess of one item per 12 bytes, so 1200 bytes reserve 100 items; a denser
        // chart still grows the vector.
        doc_.items.reserve(text.size() / 12);
        scratch_.reserve(256);
    }

    std::string error;

    bool read() {
        skipSpace();
        // The root is kept in the Doc itself; items holds only the children of containers.
        if (!value(doc_.root, 0)) return false;
        skipSpace();
        // A NUL ends the text (some tools write C strings); anything after it is ignored.
        if (p_ != end_ && *p_ != '\0') return fail("unexpected text after the end of the chart");
        return true;
    }

private:
    bool fail(const std::string& what) {
        if (!error.empty()) return false;
        size_t line = 1, column = 1;
        for (const char* c = text_.data(); c < p_ && c < end_; ++c) {
            if (*c == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        error = "syntax error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }
    bool failHere(const char* expected) {
        if (p_ == end_) return fail(std::string("unexpected end of text; expected ") + expected);
        return fail(std::string("unexpected character; expected ") + expected);
    }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool value(Value& out, int depth) {
        if (p_ == end_) return failHere("a value");
        switch (*p_) {
            // The root is read at depth 0, so the outermost container is level 1. The container
            // passes its own depth on unchanged, and the next one inside adds one here.
            case '{': return object(out, depth + 1);
            case '[': return array(out, depth + 1);
            case '"': {
                std::string_view s;
                if (!string(s)) return false;
                out.kind = Kind::String;
                out.s = s.data();
                out.size = static_cast<uint32_t>(s.size());
                return true;
            }
            case 't': return literal("true", out, Kind::Boolean, true);
            case 'f': return literal("false", out, Kind::Boolean, false);
            case 'n': return literal("null", out, Kind::Null, false);
            // Any other character ends up in number(), which reports "expected a value" when it
            // finds no digit.
            default: return number(out);
        }
    }

    bool literal(std::string_view word, Value& out, Kind kind, bool b) {
        // The length is compared first so that the view cannot run past the end of the text. Only
        // the word itself is matched: "truex" passes here and the caller then stops at the x.
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return fail("invalid literal");
        p_ += word.size();
        out.kind = kind;
        out.b = b;
        return true;
    }

    bool enter(int depth) {
        // Bounds the recursion, since every open container takes stack frames. A container exactly
        // at kMaxDepth is still accepted.
        if (depth <= LevelData::kMaxDepth) return true;
        error = "nested deeper than " + std::to_string(LevelData::kMaxDepth) + " levels";
        return false;
    }

    // Moves the container's children from the scratch stack into the tree, side by side.
    void close(Value& out, Kind kind, size_t mark) {
        out.kind = kind;
        // An index is stored, not a pointer, because items may move as it grows. Inner containers
        // close first: for [1,[2,3]] the inner array puts 2 and 3 at 0 and 1, then the outer one
        // puts 1 and the inner array at 2 and 3, so the root has first = 2 and size = 2.
        out.first = static_cast<uint32_t>(doc_.items.size());
        out.size = static_cast<uint32_t>(scratch_.size() - mark);
        doc_.items.insert(doc_.items.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(mark), scratch_.end());
        scratch_.resize(mark);
    }

    bool array(Value& out, int depth) {
        if (!enter(depth)) return false;
        ++p_;
        // All open containers share scratch_; the entries from mark upwards belong to this one.
        // They must stay there until it closes, or children of nested containers would end up
        // between them.
        const size_t mark = scratch_.size();
        skipSpace();
        // The empty array is handled before the loop, so "[1,]" is refused: after a comma the loop
        // insists on another value.
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            close(out, Kind::Array, mark);
            return true;
        }
        for (;;) {
            Value v;
            skipSpace();
            if (!value(v, depth)) return false;
            scratch_.push_back({{}, v});
            skipSpace();
            if (p_ != end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ != end_ && *p_ == ']') {
                ++p_;
                break;
            }
            return failHere("',' or ']'");
        }
        close(out, Kind::Array, mark);
        return true;
    }

    bool object(Value& out, int depth) {
        if (!enter(depth)) return false;
        ++p_;
        const size_t mark = scratch_.size();
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            close(out, Kind::Object, mark);
            return true;
        }
        for (;;) {
            skipSpace();
            // This also refuses a comma before the closing brace.
            if (p_ == end_ || *p_ != '"') return failHere("a key in quotes");
            std::string_view key;
            if (!string(key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return failHere("':'");
            ++p_;
            skipSpace();
            Value v;
            if (!value(v, depth)) return false;
            // Repeated keys are all kept, in text order; nothing is merged or replaced here.
            scratch_.push_back({LevelData::expandKey(key), v});
            skipSpace();
            if (p_ != end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ != end_ && *p_ == '}') {
                ++p_;
                break;
            }
            return failHere("',' or '}'");
        }
        close(out, Kind::Object, mark);
        return true;
    }

    // Length of the well-formed UTF-8 sequence at `c` (RFC 3629: no overlong forms, no
    // surrogates, nothing above U+10FFFF), or 0.
    static size_t utf8Length(const unsigned char* c, const unsigned char* end) {
        // The bounds test comes before the read, so a sequence cut off by the end of the text
        // yields 0. The narrowed second-byte ranges do the refusing: E0 80 80 is overlong and
        // fails at A0, while ED A0 80 would be the surrogate U+D800 and fails at 9F.
        auto cont = [&](size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
            return c + k < end && c[k] >= lo && c[k] <= hi;
        };
        const unsigned char b = c[0];
        if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
        if (b == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
        if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return cont(1) && cont(2) ? 3 : 0;
        if (b == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
        if (b == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
        if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
        if (b == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
        return 0;
    }

    bool hex4(uint32_t& out) {
        // The caller has already consumed the backslash and the u. Each digit shifts the earlier
        // ones up by four bits, so "00e9" gives 0xE9.
        if (end_ - p_ < 4) return fail("\\u needs four hex digits");
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = *p_++;
            out <<= 4;
            if (c >= '0' && c <= '9') out |= static_cast<uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') out |= static_cast<uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') out |= static_cast<uint32_t>(c - 'A' + 10);
            else return fail("\\u needs four hex digits");
        }
        return true;
    }

    // At the opening quote. Plain strings stay views into the text; escaped ones are decoded.
    bool string(std::string_view& out) {
        ++p_;
        const char* start = p_;
        // Stays null until the first backslash, so a string without escapes is never copied.
        std::string* decoded = nullptr;
        for (;;) {
            const char* run = p_;
            // Runs over plain ASCII in one go and stops at whatever needs a decision: a quote, a
            // backslash, a control character or a multi-byte sequence.
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            if (decoded) decoded->append(run, p_);
            if (p_ == end_) return fail("unterminated string");
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                // The view points into the text or into doc_.unescaped, so both must outlive every
                // use of the string.
                out = decoded ? std::string_view(*decoded) : std::string_view(start, static_cast<size_t>(p_ - start));
                ++p_;
                return true;
            }
            if (c < 0x20) return fail("control character inside a string");
            if (c >= 0x80) {
                const size_t n = utf8Length(reinterpret_cast<const unsigned char*>(p_),
                                            reinterpret_cast<const unsigned char*>(end_));
                if (n == 0) return fail("invalid UTF-8 inside a string");
                if (decoded) decoded->append(p_, n);
                p_ += n;
                continue;
            }
            // A backslash: from here on the string is built.
            if (!decoded) {
                // Starts with the plain part read so far. Earlier views point into earlier
                // entries, so unescaped has to keep its strings in place while it grows.
                decoded = &doc_.unescaped.emplace_back(start, p_);
            }
            ++p_;
            if (p_ == end_) return fail("unterminated string");
            const char e = *p_++;
            switch (e) {
                case '"': *decoded += '"'; break;
                case '\\': *decoded += '\\'; break;
                case '/': *decoded += '/'; break;
                case 'b': *decoded += '\b'; break;
                case 'f': *decoded += '\f'; break;
                case 'n': *decoded += '\n'; break;
                case 'r': *decoded += '\r'; break;
                case 't': *decoded += '\t'; break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("a low surrogate without a high one");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t lo = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                            return fail("a high surrogate without a low one");
                        p_ += 2;
                        if (!hex4(lo)) return false;
                        if (lo < 0xDC00 || lo > 0xDFFF) return fail("a high surrogate without a low one");
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    }
                    *decoded += engine::unicode::encode(static_cast<char32_t>(cp));
                    break;
                }
                default: return fail("invalid escape in a string");
            }
        }
    }

    bool number(Value& out) {
        const char* start = p_;
        auto digit = [&] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        if (!digit()) return failHere("a value");
        // A leading zero stands alone: "012" ends after the 0, and the caller refuses the 1 that
        // follows.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (digit()) ++p_;
        }
        const char* intEnd = p_;
        bool isFloat = false;
        int exponent = 0;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digit()) return failHere("a digit after '.'");
            while (digit()) ++p_;
            isFloat = true;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            bool expNegative = false;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) expNegative = *p_++ == '-';
            if (!digit()) return failHere("a digit in the exponent");
            while (digit()) {
                // Stops taking digits once the value has reached 100000, which keeps the int from
                // overflowing. The exact size no longer matters, as the exponent is used only to
                // tell too large from too small.
                if (exponent < 100000) exponent = exponent * 10 + (*p_ - '0');
                ++p_;
            }
            if (expNegative) exponent = -exponent;
            isFloat = true;
        }
        if (!isFloat) {
            // Whole numbers too large for 64 bits are kept as doubles.
            if (negative) {
                // Only numbers with a minus sign become Integer, and "-0" is stored as a plain 0
                // there. Code that reads whole numbers has to accept both Integer and Unsigned.
                int64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc{}) {
                    out.kind = Kind::Integer;
                    out.i = v;
                    return true;
                }
            } else {
                uint64_t v = 0;
                if (std::from_chars(start, p_, v).ec == std::errc{}) {
                    out.kind = Kind::Unsigned;
                    out.u = v;
                    return true;
                }
            }
        }
        double d = 0;
        // The whole text is converted again from its start, sign, fraction and exponent included.
        const auto r = std::from_chars(start, p_, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Out of range either way: too small reads as zero, too large is refused.
            const char* digits = start + (negative ? 1 : 0);
            // For 1e400 the order is 0 and the sum 400, so it is refused. For 0.001e-400 the order
            // is -3 and the sum -403, so it becomes zero. The exponent alone would not do, as a
            // long row of digits can be too large without one.
            int order = 0;  // decimal position of the first non-zero digit
            const char* c = digits;
            while (c < intEnd && *c == '0') ++c;
            if (c < intEnd) {
                order = static_cast<int>(intEnd - c) - 1;
            } else if (intEnd < p_ && *intEnd == '.') {
                const char* f = intEnd + 1;
                while (f < p_ && *f == '0') ++f;
                order = -static_cast<int>(f - intEnd);
            }
            if (order + exponent > 0) return fail("number too large: " + std::string(start, p_));
            d = negative ? -0.0 : 0.0;
        } else if (r.ec != std::errc{} || !std::isfinite(d)) {
            return fail("number out of range: " + std::string(start, p_));
        }
        out.kind = Kind::Float;
        out.d = d;
        return true;
    }

    std::string_view text_;
    const char* p_;
    const char* end_;
    Doc& doc_;
    std::vector<Item> scratch_;
};

}  // namespace

// error is overwritten either way and is empty on success. After false, doc may hold part of a
// tree and should not be used. Plain strings in doc are views into text, so the caller must keep
// text alive as long as doc.
bool read(std::string_view text, Doc& doc, std::string& error) {
    Reader reader(text, doc);
    const bool parsed = reader.read();
    error = std::move(reader.error);
    return parsed;
}

}  // namespace chartjson
