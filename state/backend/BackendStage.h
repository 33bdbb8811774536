#pragma once
#include <string>

// The backend service's stage; its name is part of the endpoint's host.
enum class BackendStage : int { LIVE = 0, PREVIEW = 1 };

inline std::string backendStageName(BackendStage stage) { return stage == BackendStage::PREVIEW ? "PREVIEW" : "LIVE"; }
