/*
 * Turns a save name into a file path and moves raw bytes to and from that file. The header's Load
 * and Save templates sit on readBytes() and writeBytes(), with a DatCodec converting between value
 * and bytes; ImageDownloader::resolve() keeps the path inside the data folder.
 */
#include "state/files/SaveFileStore.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Serial.h"
#include "state/files/ImageDownloader.h"

std::string DatCodec<std::vector<std::string>>::encode(const std::vector<std::string>& value) {
    return engine::serial::encodeStrings(tag, value);
}

std::optional<std::vector<std::string>> DatCodec<std::vector<std::string>>::decode(const std::string& bytes) {
    return engine::serial::decodeStrings(tag, bytes);
}

SaveFileStore& SaveFileStore::instance() {
    static SaveFileStore store;
    return store;
}

std::optional<std::string> SaveFileStore::filePath(const std::optional<std::string>& name) {
    std::string file = name ? *name + ".dat" : std::string("gamedata.dat");
    return ImageDownloader::resolve(file);
}

std::optional<std::string> SaveFileStore::readBytes(const std::optional<std::string>& name) {
    auto path = filePath(name);
    // A missing file gives none here; the bytes of an existing one are left for the codec to
    // judge.
    if (!path || !engine::files::exists(*path)) return std::nullopt;
    return engine::files::readText(*path);
}

bool SaveFileStore::writeBytes(const std::optional<std::string>& name, const std::string& bytes) {
    auto path = filePath(name);
    // resolve() has already logged the refusal.
    if (!path) return false;
    if (!engine::files::writeAtomic(*path, bytes)) {
        engine::Log::error("could not save " + *path);
        return false;
    }
    return true;
}
