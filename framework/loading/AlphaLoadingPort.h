#pragma once
#include "framework/loading/LoadingPort.h"

// Routes the data layer's loading calls to the real overlay.
class AlphaLoadingPort : public ILoadingOverlay {
public:
    void StartLoading() override;
    void EndLoading() override;
};
