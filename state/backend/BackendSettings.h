#pragma once
#include <string>

// The deployment settings of the backend client. The application key, credential and secret are
// settings, never literals at a call site, and never written to a log. Each field takes its
// environment variable at start-up when set; the base-address override (--backend-url) replaces
// "https://<key>.<stage>.<domain>" so tests and scripts can point the client at 127.0.0.1.
struct BackendSettings {
    std::string apiKey;            // BALLAD_BACKEND_KEY
    std::string credential;        // BALLAD_BACKEND_CREDENTIAL
    std::string credentialSecret;  // BALLAD_BACKEND_SECRET
    std::string domain;            // BALLAD_BACKEND_DOMAIN
    std::string backupServerUrl;   // BALLAD_BACKUP_URL: scheme and host, no trailing "/"
    std::string baseUrl;           // BALLAD_BACKEND_URL or --backend-url; empty: the HTTPS host

    // The built-in defaults with the environment applied, then the override if one was set.
    static BackendSettings current();
    static BackendSettings defaults();

    // Set by --backend-url; "" restores the default. Answers false (nothing changed) for a value
    // that is not an http(s) address.
    static bool setBaseUrlOverride(const std::string& url);
    static const std::string& baseUrlOverride();
};
