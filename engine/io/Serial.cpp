/*
 * Packs a list of strings into one tagged byte record and reads it back. The encoder checks every
 * size before it writes anything; the decoder walks the same fields in the same order through
 * Reader and gives up at the first mismatch. The two functions must change together, since neither
 * can skip a field it does not know.
 */
#include "engine/io/Serial.h"

#include <limits>

#include "engine/core/Log.h"

namespace engine::serial {
namespace {

constexpr std::string_view kMagic = "BLDT";

// Shifts fix the byte order whatever the host uses: 0x0102 is written as 02 01.
void putU16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// Reads forward through the bytes; every take fails once the input runs out.
class Reader {
public:
    // Only a view is kept, so the caller's bytes must outlive the reader and every view it hands
    // out.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    size_t left() const { return bytes_.size() - pos_; }
    bool take(size_t n, std::string_view& out) {
        // Comparing with what is left avoids pos_ + n, which could wrap for a huge n. A failed
        // take moves nothing, so pos_ never passes the end and left() cannot underflow.
        if (n > left()) return false;
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool u16(uint16_t& v) {
        std::string_view s;
        if (!take(2, s)) return false;
        v = static_cast<uint16_t>(byte(s, 0) | (byte(s, 1) << 8));
        return true;
    }
    bool u32(uint32_t& v) {
        std::string_view s;
        if (!take(4, s)) return false;
        v = byte(s, 0) | (byte(s, 1) << 8) | (byte(s, 2) << 16) | (byte(s, 3) << 24);
        return true;
    }

private:
    // Goes through unsigned char because plain char may be signed: 0xff would widen to 0xffffffff
    // and overwrite the other bytes when combined.
    static uint32_t byte(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }
    std::string_view bytes_;
    size_t pos_ = 0;
};

}  // namespace

std::string encodeStrings(std::string_view typeTag, const std::vector<std::string>& items) {
    constexpr size_t kMax32 = std::numeric_limits<uint32_t>::max();
    // The tag length is stored in 16 bits and the counts in 32; anything larger would be cut
    // silently by the casts below.
    if (typeTag.size() > std::numeric_limits<uint16_t>::max() || items.size() > kMax32) {
        Log::error("serial: record too large to encode");
        // Empty means failure and cannot be mistaken for a record, which takes at least 12 bytes
        // even with no tag and no items.
        return "";
    }
    // Exact size, so the string is allocated once. Tag "ab" with the single item "xyz" gives 4 + 2
    // + 2 + 2 + 4 = 14, plus 4 + 3 = 21 bytes.
    size_t total = kMagic.size() + 2 + 2 + typeTag.size() + 4;
    for (const auto& s : items) {
        if (s.size() > kMax32) {
            Log::error("serial: entry too large to encode");
            return "";
        }
        total += 4 + s.size();
    }
    std::string out;
    out.reserve(total);
    out += kMagic;
    putU16(out, kVersion);
    putU16(out, static_cast<uint16_t>(typeTag.size()));
    out += typeTag;
    putU32(out, static_cast<uint32_t>(items.size()));
    for (const auto& s : items) {
        putU32(out, static_cast<uint32_t>(s.size()));
        out += s;
    }
    return out;
}

std::optional<std::vector<std::string>> decodeStrings(std::string_view typeTag, std::string_view bytes) {
    Reader r(bytes);
    std::string_view magic, tag;
    uint16_t version = 0, tagLen = 0;
    uint32_t count = 0;
    if (!r.take(kMagic.size(), magic) || magic != kMagic) return std::nullopt;
    if (!r.u16(version) || version != kVersion) return std::nullopt;
    if (!r.u16(tagLen) || !r.take(tagLen, tag) || tag != typeTag) return std::nullopt;
    if (!r.u32(count)) return std::nullopt;
    // Each entry needs at least its length, so a huge count in a short file is refused before
    // anything is reserved for it.
    if (count > r.left() / 4) return std::nullopt;
    std::vector<std::string> items;
    items.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t len = 0;
        std::string_view s;
        // One broken entry drops the whole record; the items read so far are not returned.
        if (!r.u32(len) || !r.take(len, s)) return std::nullopt;
        items.emplace_back(s);
    }
    // Bytes after the last entry also make the record invalid.
    if (r.left() != 0) return std::nullopt;
    return items;
}

}  // namespace engine::serial
