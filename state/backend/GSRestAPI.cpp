#include "state/backend/GSRestAPI.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/world/GameObject.h"
#include "engine/io/Http.h"

engine::Ref<GSRestAPI> GSRestAPI::Instance;

namespace {

void blank(std::string& text, const std::string& secret) {
    if (secret.size() < 4) return;  // a short value would blank ordinary words
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), "***");
}

struct Pending {
    bool done = false;
    engine::HttpResponse response;
};

engine::Routine requestRoutine(engine::HttpRequest request, std::function<void(const BackendReply&)> onReply,
                               GSRestAPI::FailCallback onFail, std::string redactKey, std::string redactSecret) {
    auto pending = std::make_shared<Pending>();
    engine::Http::current().send(std::move(request), [pending](const engine::HttpResponse& r) {
        pending->response = r;
        pending->done = true;
    });
    // Named: a temporary awaitable holding a lambda miscompiles under GCC 12.
    engine::WaitUntil arrived{[pending] { return pending->done; }};
    co_await arrived;
    const engine::HttpResponse& r = pending->response;
    if (!r.complete) {
        std::string error = r.error;
        blank(error, redactKey);
        blank(error, redactSecret);
        engine::Log::warning("Error While Sending: " + error);
        if (onFail) onFail();
        co_return;
    }
    if (onReply) onReply({r.status, r.body});
}

}  // namespace

GSRestAPI::GSRestAPI() {
    BackendSettings s = BackendSettings::current();
    api_key = s.apiKey;
    credential = s.credential;
    credential_secret = s.credentialSecret;
    backupServerUrl = s.backupServerUrl;
    domain = s.domain;
    baseUrl = s.baseUrl;
}

void GSRestAPI::awake() {
    // A later client replaces the reference; the earlier one stays alive.
    Instance = this;
    engine::dontDestroyOnLoad(gameObject());
}

void GSRestAPI::onDestroy() {
    if (Instance.get() == this) Instance.reset();
}

std::string GSRestAPI::endpointFor(BackendStage stage, const std::string& apiKey, const std::string& domain,
                                   const std::string& credential, const std::string& secret,
                                   const std::string& baseUrl) {
    std::string host = baseUrl.empty() ? "https://" + apiKey + "." + backendStageName(stage) + "." + domain : baseUrl;
    return host + "/callback/" + apiKey + "/" + credential + "/" + secret;
}

std::string GSRestAPI::endpoint() const {
    return endpointFor(stage, api_key, domain, credential, credential_secret, baseUrl);
}

std::string GSRestAPI::redact(std::string text) const {
    blank(text, api_key);
    blank(text, credential_secret);
    return text;
}

void GSRestAPI::GetRequest(const std::string& json, SuccessCallback onSuccess, FailCallback onFail,
                           const std::string& backupObject) {
    Send(
        json,
        [onSuccess = std::move(onSuccess)](const BackendReply& reply) {
            if (onSuccess) onSuccess(reply.body);
        },
        std::move(onFail), backupObject);
}

void GSRestAPI::Send(const std::string& json, std::function<void(const BackendReply&)> onReply, FailCallback onFail,
                     const std::string& backupObject) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = endpoint();
    request.body = json;
    if (isUseBackupServer && !backupObject.empty()) {
        // The file store takes a plain GET; a GET carries no body.
        request.method = "GET";
        request.url = backupServerUrl + "/" + backupObject;
        request.body.clear();
    }
    request.headers["Content-Type"] = "application/json;charset=utf-8";
    request.timeoutMs = kTimeoutMs;
    request.maxBytes = kMaxReplyBytes;
    startRoutine(requestRoutine(std::move(request), std::move(onReply), std::move(onFail), api_key, credential_secret));
}
