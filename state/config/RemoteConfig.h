#pragma once
#include <string>
#include <vector>

#include "engine/core/Engine.h"

// Fetches the remote tuning values from the analytics service, caches each under its own key in
// the preferences store and writes the parsed value over its GameConfig field. Cached values are
// applied at creation, so an override from one run takes effect from the start of the next.
class RemoteConfig : public engine::Component {
public:
    static inline RemoteConfig* instance = nullptr;
    bool remoteLoaded = false;

    // Only used when running inside the development build (editorMode).
    static inline bool editorMode = false;
    static inline std::vector<std::string> editorKeys{"OBOXT"};
    static inline std::vector<std::string> editorValues{"2.5"};

    static std::string GetRemoteString(const std::string& key);
    static int GetRemoteInt(const std::string& key, int def);
    static float GetRemoteFloat(const std::string& key, float def);
    static engine::Color GetRemoteColor(const std::string& key, engine::Color def);

    // Applies every remote key to its field; missing, unparsable or unusable values keep the field.
    static void LoadNewConfig();

    // Locale-independent parsing of the whole text (surrounding spaces and a sign allowed).
    static bool parseInt(const std::string& text, int& out);
    static bool parseFloat(const std::string& text, float& out);
    // "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; alpha 1 when absent.
    static bool parseColor(const std::string& text, engine::Color& out);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;
};
