#pragma once
#include <functional>
#include <string>

#include "engine/core/world/Component.h"
#include "engine/core/world/Object.h"
#include "state/backend/BackendSettings.h"
#include "state/backend/BackendStage.h"

// What a completed request brought back: the HTTP status and the body text.
struct BackendReply {
    long status = 0;
    std::string body;
    bool success() const { return status >= 200 && status <= 299; }
};

// The transport to the backend service: every request is a POST of a small JSON body to the
// application's callback endpoint, sent through the engine's web client. A reply that arrives
// whole, whatever its status, goes to onSuccess; no reply, a cut one or one past the size cap
// goes to onFail. The endpoint holds the key and the secret, so neither it nor the web client's
// raw error text is ever logged. Requests run as routines on this component: a client that is
// destroyed takes its pending replies with it.
class GSRestAPI : public engine::Component {
public:
    static engine::Ref<GSRestAPI> Instance;

    // Larger replies are failures, never cut successes.
    static constexpr size_t kMaxReplyBytes = 4u << 20;
    static constexpr long kTimeoutMs = 15000;

    GSRestAPI();

    BackendStage stage = BackendStage::LIVE;
    std::string api_key;
    std::string credential;
    std::string credential_secret;
    std::string backupServerUrl;
    bool isUseBackupServer = false;
    std::string domain;
    std::string baseUrl;  // non-empty: replaces "https://<key>.<stage>.<domain>"

    using SuccessCallback = std::function<void(const std::string& reply)>;
    using FailCallback = std::function<void()>;
    void GetRequest(const std::string& json, SuccessCallback onSuccess, FailCallback onFail,
                    const std::string& backupObject);
    // The same, with the reply's status for callers that must tell an error page from data.
    void Send(const std::string& json, std::function<void(const BackendReply&)> onReply, FailCallback onFail,
              const std::string& backupObject);

    // "https://" + key + "." + stage + "." + domain + "/callback/" + key + "/" + credential + "/" + secret.
    std::string endpoint() const;
    static std::string endpointFor(BackendStage stage, const std::string& apiKey, const std::string& domain,
                                   const std::string& credential, const std::string& secret,
                                   const std::string& baseUrl = "");

    // `text` with the key and the secret blanked out, for log lines.
    std::string redact(std::string text) const;

protected:
    void awake() override;
    void onDestroy() override;
};
