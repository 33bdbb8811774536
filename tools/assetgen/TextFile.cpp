/*
 * Reads and writes whole files in binary mode, so line endings stay as they are, and reports
 * failures as a message naming the path.
 */
#include "tools/assetgen/TextFile.h"

#include <fstream>
#include <sstream>

namespace assetgen {

namespace fs = std::filesystem;

bool readText(const fs::path& p, std::string& out, std::string& error) {
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        error = "cannot read " + p.string();
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

bool writeText(const fs::path& p, const std::string& text, std::string& error) {
    std::error_code ec;
    // The result is ignored because a missing folder makes opening the temporary file fail just
    // below.
    fs::create_directories(p.parent_path(), ec);
    const fs::path tmp = p.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, so buffered text is flushed first.
        std::ofstream out(tmp, std::ios::binary);
        out << text;
        if (!out) {
            error = "cannot write " + p.string();
            return false;
        }
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        error = "cannot write " + p.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace assetgen
