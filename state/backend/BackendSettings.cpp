#include "state/backend/BackendSettings.h"

#include <cstdlib>

namespace {

// The application's deployment values; a build for another deployment sets the variables.
constexpr const char* kDefaultApiKey = "q7RbL2mXw9Ta";
constexpr const char* kDefaultCredential = "gs";
constexpr const char* kDefaultSecret = "V3nq8ZkP0sLr6TyW2cHd9JfA4uXe1MbG";
// Reserved names: a build without a deployment never reaches a stranger's host.
constexpr const char* kDefaultDomain = "backend.lumora.invalid";
constexpr const char* kDefaultBackupUrl = "https://files.lumora.invalid";

std::string& overrideUrl() {
    static std::string url;
    return url;
}

void fromEnv(std::string& field, const char* name) {
    if (const char* v = std::getenv(name); v && *v) field = v;
}

bool isHttpAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

BackendSettings BackendSettings::defaults() {
    return {kDefaultApiKey, kDefaultCredential, kDefaultSecret, kDefaultDomain, kDefaultBackupUrl, ""};
}

BackendSettings BackendSettings::current() {
    BackendSettings s = defaults();
    fromEnv(s.apiKey, "BALLAD_BACKEND_KEY");
    fromEnv(s.credential, "BALLAD_BACKEND_CREDENTIAL");
    fromEnv(s.credentialSecret, "BALLAD_BACKEND_SECRET");
    fromEnv(s.domain, "BALLAD_BACKEND_DOMAIN");
    fromEnv(s.backupServerUrl, "BALLAD_BACKUP_URL");
    fromEnv(s.baseUrl, "BALLAD_BACKEND_URL");
    if (!overrideUrl().empty()) s.baseUrl = overrideUrl();
    while (!s.baseUrl.empty() && s.baseUrl.back() == '/') s.baseUrl.pop_back();
    return s;
}

bool BackendSettings::setBaseUrlOverride(const std::string& url) {
    if (!url.empty() && !isHttpAddress(url)) return false;
    overrideUrl() = url;
    return true;
}

const std::string& BackendSettings::baseUrlOverride() { return overrideUrl(); }
