#include "framework/loading/LoadingPort.h"

namespace {
struct Inert : ILoadingOverlay {
    int starts = 0, ends = 0;
    void StartLoading() override { ++starts; }
    void EndLoading() override { ++ends; }
};
Inert& inert() {
    static Inert i;
    return i;
}
std::shared_ptr<ILoadingOverlay>& slot() {
    static std::shared_ptr<ILoadingOverlay> s;
    return s;
}
}  // namespace

// Fetch the reference anew for each use: a later set may destroy the overlay it refers to.
ILoadingOverlay& LoadingPort::get() { return slot() ? *slot() : inert(); }
void LoadingPort::set(std::shared_ptr<ILoadingOverlay> overlay) { slot() = std::move(overlay); }
int LoadingPort::inertStarts() { return inert().starts; }
int LoadingPort::inertEnds() { return inert().ends; }
