#include "round/chart/LevelData.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "state/config/GameConfig.h"
#include "state/files/ImageDownloader.h"

using engine::Json;

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kShortKeys{{
    {"a1", "singer"},
    {"b1", "start_time"},
    {"c1", "min_length"},
    {"d1", "max_length"},
    {"e1", "num_note"},
    {"f1", "mustHitSection"},
    {"g1", "track_1"},
    {"h1", "note_id"},
    {"i1", "sub_size_y"},
    {"k1", "size_y"},
    {"l1", "extra_notes"},
    {"n1", "length"},
    {"o1", "notes"},
    {"p1", "num"},
}};

// The chart's own JSON reader. Charts are read on the main thread when a round starts, so this
// reads the text once into a flat tree (strings stay views into the text unless escaped) and the
// fields are then picked from it. It accepts exactly standard JSON: strict UTF-8, surrogate
// pairs, no trailing text, numbers that overflow a double refused. Keys are expanded from their
// short form as they are read (values never are) and nesting is capped while reading.
enum class Kind : uint8_t { Null, Boolean, Unsigned, Integer, Float, String, Array, Object };

struct Value {
    Kind kind = Kind::Null;
    uint32_t size = 0;  // string length, or number of children
    union {
        bool b;
        uint64_t u;
        int64_t i;
        double d;
        const char* s;
        uint32_t first;  // index of the first child in Doc::items
    };
    Value() : u(0) {}

    bool isNull() const { return kind == Kind::Null; }
    bool isNumber() const { return kind == Kind::Unsigned || kind == Kind::Integer || kind == Kind::Float; }
    bool isArray() const { return kind == Kind::Array; }
    bool isObject() const { return kind == Kind::Object; }
    std::string_view text() const { return {s, size}; }
    double number() const {
        switch (kind) {
            case Kind::Unsigned: return static_cast<double>(u);
            case Kind::Integer: return static_cast<double>(i);
            case Kind::Float: return d;
            default: return 0;
        }
    }
};

struct Item {
    std::string_view key;  // empty for array elements
    Value value;
};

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

// The parsed text: the children of every container lie side by side in `items`.
class Doc {
public:
    Value root;
    std::vector<Item> items;
    std::deque<std::string> unescaped;  // strings that had escapes; a deque keeps views valid

    const Item* begin(const Value& v) const { return items.data() + v.first; }
    const Item* end(const Value& v) const { return items.data() + v.first + v.size; }
    const Value& at(const Value& array, size_t k) const { return items[array.first + k].value; }

    // Duplicate keys: the last one wins, as JSON readers commonly do.
    const Value* member(const Value& obj, std::string_view key) const {
        for (const Item* it = end(obj); it != begin(obj);) {
            --it;
            if (it->key == key) return &it->value;
        }
        return nullptr;
    }

    // Keys in `v` and everything below it.
    size_t keysIn(const Value& v) const {
        if (v.kind != Kind::Array && v.kind != Kind::Object) return 0;
        size_t n = v.kind == Kind::Object ? v.size : 0;
        for (const Item* it = begin(v); it != end(v); ++it) n += keysIn(it->value);
        return n;
    }

    // Each key put into the ordered type searches its object first, so the keys copied out of
    // one chart are budgeted: a forged chart cannot make the copy quadratic.
    mutable size_t jsonKeysLeft = engine::json::kMaxOrderedKeys;

    Json toJson(const Value& v) const {
        switch (v.kind) {
            case Kind::Null: return nullptr;
            case Kind::Boolean: return v.b;
            case Kind::Unsigned: return v.u;
            case Kind::Integer: return v.i;
            case Kind::Float: return v.d;
            case Kind::String: return std::string(v.text());
            case Kind::Array: {
                Json out = Json::array();
                for (const Item* it = begin(v); it != end(v); ++it) out.push_back(toJson(it->value));
                return out;
            }
            case Kind::Object: {
                Json out = Json::object();
                for (const Item* it = begin(v); it != end(v); ++it) out[std::string(it->key)] = toJson(it->value);
                return out;
            }
        }
        return nullptr;
    }
};

class Reader {
public:
    Reader(std::string_view text, Doc& doc) : text_(text), p_(text.data()), end_(text.data() + text.size()), doc_(doc) {
        doc_.items.reserve(text.size() / 12);
        scratch_.reserve(256);
    }

    std::string error;

    bool read() {
        skipSpace();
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
            default: return number(out);
        }
    }

    bool literal(std::string_view word, Value& out, Kind kind, bool b) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return fail("invalid literal");
        p_ += word.size();
        out.kind = kind;
        out.b = b;
        return true;
    }

    bool enter(int depth) {
        if (depth <= LevelData::kMaxDepth) return true;
        error = "nested deeper than " + std::to_string(LevelData::kMaxDepth) + " levels";
        return false;
    }

    // Moves the container's children from the scratch stack into the tree, side by side.
    void close(Value& out, Kind kind, size_t mark) {
        out.kind = kind;
        out.first = static_cast<uint32_t>(doc_.items.size());
        out.size = static_cast<uint32_t>(scratch_.size() - mark);
        doc_.items.insert(doc_.items.end(), scratch_.begin() + static_cast<std::ptrdiff_t>(mark), scratch_.end());
        scratch_.resize(mark);
    }

    bool array(Value& out, int depth) {
        if (!enter(depth)) return false;
        ++p_;
        const size_t mark = scratch_.size();
        skipSpace();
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
            if (p_ == end_ || *p_ != '"') return failHere("a key in quotes");
            std::string_view key;
            if (!string(key)) return false;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return failHere("':'");
            ++p_;
            skipSpace();
            Value v;
            if (!value(v, depth)) return false;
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

    static void putUtf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // At the opening quote. Plain strings stay views into the text; escaped ones are decoded.
    bool string(std::string_view& out) {
        ++p_;
        const char* start = p_;
        std::string* decoded = nullptr;
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p_;
            }
            if (decoded) decoded->append(run, p_);
            if (p_ == end_) return fail("unterminated string");
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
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
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    }
                    putUtf8(*decoded, cp);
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
                if (exponent < 100000) exponent = exponent * 10 + (*p_ - '0');
                ++p_;
            }
            if (expNegative) exponent = -exponent;
            isFloat = true;
        }
        if (!isFloat) {
            // Whole numbers too large for 64 bits are kept as doubles.
            if (negative) {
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
        const auto r = std::from_chars(start, p_, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Out of range either way: too small reads as zero, too large is refused.
            const char* digits = start + (negative ? 1 : 0);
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

int saturateInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return std::numeric_limits<int>::max();
    if (d <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(d);  // drops the fraction
}

float saturateFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(d)) return 0;
    if (d > kMax) return std::numeric_limits<float>::max();
    if (d < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(d);
}

// Lenient field reads: missing or null reads as the default; any other wrong type is a fault
// the caller decides about (a broken header refuses the chart, a broken row is skipped).
class Fields {
public:
    Fields(const Doc& doc, const Value& obj) : doc_(doc), obj_(obj) {}

    std::string problem;  // first wrongly typed field

    const Value* find(const char* key) const {
        const Value* v = doc_.member(obj_, key);
        return v && !v->isNull() ? v : nullptr;
    }
    int integer(const char* key) {
        const Value* v = find(key);
        if (!v) return 0;
        switch (v->kind) {
            case Kind::Unsigned:
                return v->u > static_cast<uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                      : static_cast<int>(v->u);
            case Kind::Integer:
                if (v->i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
                if (v->i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
                return static_cast<int>(v->i);
            case Kind::Float: return saturateInt(v->d);
            default: break;
        }
        wrong(key, *v, "a number");
        return 0;
    }
    float real(const char* key) {
        const Value* v = find(key);
        if (!v) return 0;
        if (v->isNumber()) return saturateFloat(v->number());
        wrong(key, *v, "a number");
        return 0;
    }
    bool boolean(const char* key) {
        const Value* v = find(key);
        if (!v) return false;
        if (v->kind == Kind::Boolean) return v->b;
        if (v->isNumber()) return v->number() != 0;
        wrong(key, *v, "a boolean");
        return false;
    }
    std::string text(const char* key) {
        const Value* v = find(key);
        if (!v) return "";
        if (v->kind == Kind::String) return std::string(v->text());
        wrong(key, *v, "a string");
        return "";
    }
    // The array under `key`, null when missing; a value of another type is a fault.
    const Value* array(const char* key) {
        const Value* v = find(key);
        if (!v) return nullptr;
        if (v->isArray()) return v;
        wrong(key, *v, "an array");
        return nullptr;
    }
    bool ok() const { return problem.empty(); }

private:
    void wrong(const char* key, const Value& v, const char* expected) {
        if (problem.empty()) problem = std::string("\"") + key + "\" is " + typeName(v) + ", expected " + expected;
    }
    const Doc& doc_;
    const Value& obj_;
};

// Keeps a huge broken chart from flooding the log.
class Warnings {
public:
    explicit Warnings(const std::string& origin) : origin_(origin) {}
    ~Warnings() {
        if (count_ > kShown)
            engine::Log::warning("LevelData " + origin_ + ": " + std::to_string(count_ - kShown) + " more problems");
    }
    void add(const std::string& text) {
        if (++count_ <= kShown) engine::Log::warning("LevelData " + origin_ + ": " + text);
    }

private:
    static constexpr int kShown = 20;
    const std::string& origin_;
    int count_ = 0;
};

// Where a problem is, built only when there is one to report.
std::string at(size_t s) { return "track_1[" + std::to_string(s) + "]"; }
std::string at(size_t s, size_t g) { return at(s) + ".notes[" + std::to_string(g) + "]"; }
std::string at(size_t s, size_t g, size_t r) { return at(s, g) + "[" + std::to_string(r) + "]"; }

struct RowPlace {
    size_t segment, group, row;
    std::string str() const { return at(segment, group, row); }
};

// Notes of a row's list; malformed ones are skipped.
std::vector<NoteInfo> readNotes(const Doc& doc, const Value& list, bool extra, const RowPlace& place,
                                const char* listName, Warnings& warn) {
    std::vector<NoteInfo> out;
    out.reserve(list.size);
    auto here = [&](size_t i) { return place.str() + "." + listName + "[" + std::to_string(i) + "]"; };
    for (size_t i = 0; i < list.size; ++i) {
        const Value& n = doc.at(list, i);
        if (!n.isObject()) {
            warn.add(here(i) + " skipped: " + typeName(n) + " instead of a note object");
            continue;
        }
        Fields f(doc, n);
        NoteInfo note(f.integer("note_id"), f.real("vol"), f.real("start_time"), f.real("length"),
                      extra ? f.integer("offset_time") : 0, f.real("sub_size_y"));
        if (!f.ok()) {
            warn.add(here(i) + " skipped: " + f.problem);
            continue;
        }
        out.push_back(note);
    }
    return out;
}

bool readRow(const Doc& doc, const Value& r, float speed, const RowPlace& place, Warnings& warn, ChartRow& row) {
    if (!r.isObject()) {
        warn.add(place.str() + " skipped: " + typeName(r) + " instead of a row object");
        return false;
    }
    Fields f(doc, r);
    row.num = f.integer("num");
    row.note_id = f.integer("note_id");
    row.mustHitSection = f.boolean("mustHitSection");
    row.length = f.real("length");
    row.size_y = f.real("size_y");
    row.start_time = f.real("start_time");
    row.speed = speed;
    const Value* notes = f.array("notes");
    const Value* extra = f.array("extra_notes");
    if (!f.ok()) {
        warn.add(place.str() + " skipped: " + f.problem);
        return false;
    }
    if (notes) row.notes = readNotes(doc, *notes, false, place, "notes", warn);
    if (row.notes.empty()) {
        // Its box would have no head note to place it by.
        warn.add(place.str() + " skipped: the row has no notes");
        return false;
    }
    if (extra) row.extra_notes = readNotes(doc, *extra, true, place, "extra_notes", warn);
    return true;
}

std::optional<ChartSegment> readSegment(const Doc& doc, const Value& s, size_t si, Warnings& warn) {
    if (!s.isObject()) {
        warn.add(at(si) + " skipped: " + typeName(s) + " instead of a segment object");
        return std::nullopt;
    }
    Fields f(doc, s);
    ChartSegment seg;
    seg.start_time = f.integer("start_time");
    seg.end_time = f.integer("end_time");
    seg.speed = f.real("speed");
    seg.offset_time = f.integer("offset_time");
    if (const Value* name = doc.member(s, "segment_name")) {
        const size_t keys = doc.keysIn(*name);
        if (keys <= doc.jsonKeysLeft) {
            doc.jsonKeysLeft -= keys;
            seg.segment_name = doc.toJson(*name);
        } else {
            warn.add(at(si) + ": \"segment_name\" dropped, the chart's names hold more than " +
                     std::to_string(engine::json::kMaxOrderedKeys) + " keys");
        }
    }
    const Value* groups = f.array("notes");
    if (!f.ok()) {
        warn.add(at(si) + " skipped: " + f.problem);
        return std::nullopt;
    }
    if (groups) {
        seg.notes.reserve(groups->size);
        for (size_t gi = 0; gi < groups->size; ++gi) {
            const Value& g = doc.at(*groups, gi);
            if (!g.isArray()) {
                warn.add(at(si, gi) + " skipped: " + typeName(g) + " instead of a group array");
                continue;
            }
            ChartSegment::Group group;
            group.reserve(g.size);
            for (size_t ri = 0; ri < g.size; ++ri) {
                ChartRow row;
                if (readRow(doc, doc.at(g, ri), seg.speed, {si, gi, ri}, warn, row)) group.push_back(std::move(row));
            }
            if (group.empty()) {
                warn.add(at(si, gi) + " dropped: the group has no rows");
                continue;
            }
            seg.notes.push_back(std::move(group));
        }
    }
    if (seg.notes.empty()) {
        warn.add(at(si) + " dropped: the segment has no groups");
        return std::nullopt;
    }
    return seg;
}

// The whole file, or none with the cause.
std::optional<std::string> readChartFile(const std::string& path, std::string& cause) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > LevelData::kMaxChartBytes) {
        cause = path + " is " + std::to_string(size) + " bytes, over the limit of " +
                std::to_string(LevelData::kMaxChartBytes);
        return std::nullopt;
    }
    auto text = engine::files::readText(path, LevelData::kMaxChartBytes);
    if (!text) cause = path + " could not be read";
    return text;
}

}  // namespace

std::string_view LevelData::expandKey(std::string_view key) {
    if (key.size() != 2 || key[1] != '1') return key;
    for (const auto& [shortKey, longKey] : kShortKeys)
        if (key == shortKey) return longKey;
    return key;
}

bool LevelData::isSafeChartName(std::string_view name) {
    if (name.empty()) return false;
    if (name.find('/') != name.npos || name.find('\\') != name.npos || name.find('\0') != name.npos) return false;
    return name.find("..") == name.npos;
}

std::string LevelData::chartName(const std::string& levelFileName, DifficultMode mode) {
    switch (mode) {
        case DifficultMode::easy: return levelFileName + "-easy";
        case DifficultMode::hard: return levelFileName + "-hard";
        case DifficultMode::normal: break;
    }
    return levelFileName;
}

size_t LevelData::rowCount() const {
    size_t n = 0;
    for (const auto& s : segments)
        for (const auto& g : s.notes) n += g.size();
    return n;
}

void LevelData::clear() {
    std::string keepId = std::move(id);
    *this = LevelData();
    id = std::move(keepId);
}

bool LevelData::fail(const std::string& origin, const std::string& cause, engine::LogLevel level) {
    engine::Log::write(level, "LevelData " + origin + " not loaded: " + cause);
    clear();
    loadError = cause;
    return false;
}

LevelData::LevelData(const std::string& songId, const std::string& fileName) {
    id = songId;
    const bool safe = isSafeChartName(fileName);
    // An unsafe name is shown escaped: it may hold NUL or control bytes.
    const std::string shown = safe ? fileName : engine::json::dump(Json(fileName));
    engine::Log::info("Load file name " + shown);
    if (!safe) {
        fail(shown, "the chart name is not a plain file name");
        return;
    }

    const std::string downloaded = "/" + fileName + ".json";
    if (ImageDownloader::isFileExist(downloaded)) {
        std::string cause;
        std::optional<std::string> text;
        if (auto path = ImageDownloader::resolve(downloaded)) text = readChartFile(*path, cause);
        if (text && parse(*text, "downloaded " + fileName, engine::LogLevel::Warning)) return;
        if (text) cause = loadError;
        engine::Log::warning("LevelData: the downloaded chart " + fileName + " is unusable (" + cause +
                             "); using the packaged one");
    }

    auto packaged = engine::Resources::current().find("Level/" + fileName, {".json", ".txt", ""});
    if (!packaged) {
        fail(fileName, "no chart Level/" + fileName + " in the packaged assets");
        return;
    }
    std::string cause;
    auto text = readChartFile(*packaged, cause);
    if (!text) {
        fail(fileName, cause);
        return;
    }
    loadFromText(*text, fileName);
}

bool LevelData::loadFromText(std::string_view text, const std::string& origin) {
    return parse(text, origin, engine::LogLevel::Error);
}

bool LevelData::parse(std::string_view text, const std::string& origin, engine::LogLevel failLevel) {
    auto refuse = [&](const std::string& cause) { return fail(origin, cause, failLevel); };
    clear();
    if (text.size() > kMaxChartBytes)
        return refuse(std::to_string(text.size()) + " bytes, over the limit of " + std::to_string(kMaxChartBytes));
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // editors on some systems add it
    if (text.find_first_not_of(" \t\r\n") == text.npos) return refuse("the chart text is empty");

    // A second mark after the first is skipped too, as general JSON readers do.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);

    Doc doc;
    std::string error;
    bool parsed = false;
    try {
        Reader reader(text, doc);
        parsed = reader.read();
        error = std::move(reader.error);
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (!parsed) return refuse("invalid JSON: " + (error.empty() ? std::string("parse failed") : error));
    const Value& root = doc.root;
    if (!root.isObject()) return refuse(std::string("the chart is ") + typeName(root) + ", not an object");

    Fields f(doc, root);
    minLength = f.integer("min_length");
    maxLength = f.integer("max_length");
    songName = f.text("songName");
    singer = f.text("singer");
    numNote = f.integer("num_note");
    bpm = f.integer("bpm");
    speedOffset = f.real("speed_offset");
    if (!f.find("score_star_1")) {
        scoreStar1 = GameConfig::defaultScoreStar1;
        scoreStar2 = GameConfig::defaultScoreStar2;
        scoreStar3 = GameConfig::defaultScoreStar3;
    } else {
        scoreStar1 = f.integer("score_star_1");
        scoreStar2 = f.integer("score_star_2");
        scoreStar3 = f.integer("score_star_3");
    }
    const Value* track = f.array("track_1");
    if (!f.ok()) return refuse(f.problem);
    if (!track) return refuse("no \"track_1\"");

    Warnings warn(origin);
    segments.reserve(track->size);
    for (size_t si = 0; si < track->size; ++si)
        if (auto seg = readSegment(doc, doc.at(*track, si), si, warn)) segments.push_back(std::move(*seg));
    // A chart with nothing to hit would "pass" (and unlock the next story song) untouched.
    if (segments.empty() || rowCount() == 0) return refuse("no playable rows in \"track_1\"");

    // File order is kept even when times go backwards; the cursor then hands such groups out late.
    int backwards = 0;
    float last = -std::numeric_limits<float>::max();
    for (const auto& s : segments)
        for (const auto& g : s.notes) {
            if (g.front().start_time < last) ++backwards;
            last = g.front().start_time;
        }
    if (backwards > 0) warn.add(std::to_string(backwards) + " groups start before the group ahead of them");
    if (bpm <= 0) warn.add("\"bpm\" is " + std::to_string(bpm) + ": no beats will tick");
    if (numNote <= 0) {
        // The rows are all there: count them rather than spawn nothing.
        warn.add("\"num_note\" is " + std::to_string(numNote) + "; counting the chart's " +
                 std::to_string(rowCount()) + " rows instead");
        numNote = saturateInt(static_cast<double>(rowCount()));
    } else if (static_cast<size_t>(numNote) != rowCount()) {
        warn.add("\"num_note\" is " + std::to_string(numNote) + " but the chart has " + std::to_string(rowCount()) +
                 " rows");
    }
    starNoteCount1 = saturateInt(std::floor(GameConfig::starFraction1 * static_cast<float>(numNote)));
    starNoteCount2 = saturateInt(std::floor(GameConfig::starFraction2 * static_cast<float>(numNote)));
    starNoteCount3 = saturateInt(std::floor(GameConfig::starFraction3 * static_cast<float>(numNote)));

    loaded = true;
    return true;
}
