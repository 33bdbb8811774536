#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/io/Json.h"

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

// If: trigger set or bool true. IfNot: bool false. The rest compare a float or int with threshold.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into parameters()
    float threshold = 0.f;
};

struct AnimatorStateTransition {
    int from = -1;  // state index; -1 is "any state"
    int to = -1;
    bool hasExitTime = false;
    float exitTime = 1.f;  // normalised time of the source state
    float offset = 0.f;    // normalised time the target starts at
    bool canTransitionToSelf = true;  // only for "any state" transitions
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;      // hash of the bare name
    int fullPathHash = 0;  // hash of "Base Layer." + name
    int clip = -1;         // index into animationClips(); -1 for an empty state
    bool loop = false;
    float speed = 1.f;
    int speedParameter = -1;  // float parameter multiplying speed, -1 for none
};

// States, parameters and transitions of one layer, read from JSON. Immutable once built and
// shared by every animator that uses it.
class AnimatorController {
public:
    static constexpr const char* kAnyState = "any state";
    static constexpr const char* kLayerName = "Base Layer";

    // A bad or partial description logs what was wrong; whatever is unusable is left out, and a
    // text that is not JSON at all gives an empty controller.
    static std::shared_ptr<const AnimatorController> fromJson(std::string_view text,
                                                              const std::string& what = "animator controller");
    static std::shared_ptr<const AnimatorController> fromJsonValue(const Json& root,
                                                                   const std::string& what = "animator controller");
    // A packaged controller by asset path (".json" may be omitted).
    static std::shared_ptr<const AnimatorController> load(const std::string& assetPath);
    static std::shared_ptr<const AnimatorController> emptyController();

    // Stable 32-bit FNV-1a of the UTF-8 bytes, so hashes can be stored in data.
    static int stringToHash(std::string_view text);

    const std::string& name() const { return name_; }
    bool empty() const { return states_.empty(); }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorStateTransition>& transitions() const { return transitions_; }
    // In the order the description declares them (shared clips first, then state clips).
    const std::vector<AnimationClip>& animationClips() const { return clips_; }
    int defaultState() const { return defaultState_; }

    // Index or -1.
    int findState(std::string_view name) const;
    int findStateByHash(int hash) const;  // bare-name or full-path hash
    int findParameter(std::string_view name) const;
    const AnimationClip* clipOf(int state) const;

private:
    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorStateTransition> transitions_;
    std::vector<AnimationClip> clips_;
    int defaultState_ = -1;
};

}  // namespace engine
