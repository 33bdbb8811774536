#pragma once
#include <optional>
#include <string>
#include <vector>

// Keeps values in ".dat" files of the persistent data folder, in our own versioned format: only
// types with a DatCodec can be stored, and a file that does not decode as the asked type reads
// as none.
template <class T>
struct DatCodec;  // static const char* tag; std::string encode(const T&); std::optional<T> decode(bytes)

template <>
struct DatCodec<std::vector<std::string>> {
    static constexpr const char* tag = "list<string>";
    static std::string encode(const std::vector<std::string>& value);
    static std::optional<std::vector<std::string>> decode(const std::string& bytes);
};

class SaveFileStore {
public:
    static SaveFileStore& instance();

    // name + ".dat", or "gamedata.dat" without a name; none when it is missing or unreadable.
    template <class T>
    std::optional<T> Load(const std::optional<std::string>& name);
    // Replaces the file whole (atomically); false, with a log line, when it could not be written.
    template <class T>
    bool Save(const T& value, const std::optional<std::string>& name);

    // Absolute path of the file for a name; none (logged) when the name would leave the data folder.
    static std::optional<std::string> filePath(const std::optional<std::string>& name);

private:
    static std::optional<std::string> readBytes(const std::optional<std::string>& name);
    static bool writeBytes(const std::optional<std::string>& name, const std::string& bytes);
};

template <class T>
std::optional<T> SaveFileStore::Load(const std::optional<std::string>& name) {
    auto bytes = readBytes(name);
    if (!bytes) return std::nullopt;
    return DatCodec<T>::decode(*bytes);
}

template <class T>
bool SaveFileStore::Save(const T& value, const std::optional<std::string>& name) {
    return writeBytes(name, DatCodec<T>::encode(value));
}
