#pragma once
#include <memory>

// The full-screen loading overlay as the data layer sees it. The overlay component registers
// itself here when it exists; until then calls go to an inert stand-in that only counts.
class ILoadingOverlay {
public:
    virtual ~ILoadingOverlay() = default;
    virtual void StartLoading() = 0;
    virtual void EndLoading() = 0;
};

class LoadingPort {
public:
    static ILoadingOverlay& get();
    // Null puts the inert stand-in back.
    static void set(std::shared_ptr<ILoadingOverlay> overlay);
    // The inert stand-in's counts (tests).
    static int inertStarts();
    static int inertEnds();
};
