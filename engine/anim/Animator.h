#pragma once
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Signal.h"
#include "engine/core/world/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;       // empty when the animator has no state
    int shortNameHash = 0;
    int fullPathHash = 0;
    float normalizedTime = 0.f;  // integer part counts completed passes
    float length = 0.f;          // seconds of one pass of the clip at speed 1
    float speed = 1.f;           // the state's own speed
    float speedMultiplier = 1.f; // its speed parameter's value, 1 without one
    bool loop = false;
    bool isName(std::string_view n) const { return name == n; }
};

// Plays one controller's states on its object. Only enabled animators on active objects are
// advanced, once a frame in the App's animator phase.
class Animator : public Component {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator();
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // Resets parameters to their defaults and enters the default state.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Parameters. A name the controller does not declare, or of another type, is ignored
    // (one log line per name); reads of such a name give the zero value.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setFloat(std::string_view name, float value);
    void setInt(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    float getFloat(std::string_view name) const;
    int getInt(std::string_view name) const;
    bool getBool(std::string_view name) const;
    bool hasParameter(std::string_view name) const;
    bool hasParameter(std::string_view name, AnimatorControllerParameterType type) const;
    const std::vector<AnimatorControllerParameter>& parameters() const { return controller_->parameters(); }

    // Jumps to a state of layer 0 (layer -1 means the default layer). With kKeepTime a state
    // that is already current keeps its time, another one starts from 0.
    void play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    bool hasState(int layer, int stateHash) const;
    bool hasState(std::string_view stateName) const;
    AnimatorStateInfo currentStateInfo(int layer = 0) const;
    // Transitions are cuts: a flip-book has nothing to blend.
    bool isInTransition(int /*layer*/ = 0) const { return false; }

    // The sprite name or path of the frame on show; empty without a state or frames.
    const std::string& currentSprite() const;

    float speed = 1.f;
    bool unscaledTime = false;  // advance on real time, as menus do while the game is paused

    // Clip events, each once per pass over its frame.
    Signal<const AnimationEvent&> onAnimationEvent;

    // One frame's advance; the animator system calls it with the frame's delta times.
    void tick(double scaledDt, double unscaledDt);

protected:
    // The animator system advances it; the frame loop's behaviour passes skip it.
    bool isBehaviour() const override { return false; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Value {
        float f = 0.f;
        int i = 0;
        bool b = false;
    };

    int parameterFor(std::string_view name, AnimatorControllerParameterType type) const;
    template <class T>
    void set(T& slot, T value) {
        if (slot != value) conditionsChanged_ = true;
        slot = value;
    }
    void warnOnce(const std::string& key, const std::string& text) const;
    void enter(int state, float normalizedTime);
    float effectiveSpeed() const;
    bool conditionsHold(const AnimatorStateTransition& t) const;
    bool exitTimeReached(const AnimatorStateTransition& t, double from, double to) const;
    void evaluateTransitions(double from, double to);
    void playIndex(int state, int layer, float normalizedTime, const std::string& what);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    int state_ = -1;
    double normalized_ = 0;
    bool fresh_ = true;     // no tick since the state was entered: events on its first instant are due
    bool conditionsChanged_ = true;  // a value or the state changed since the transitions were looked at
    uint64_t entries_ = 0;  // bumps on every state entry, so a tick notices a play() from a handler
    bool registered_ = false;
    mutable std::set<std::string, std::less<>> warned_;
    std::vector<AnimationEvent> dueScratch_;  // kept between ticks: the events of one pass
};

}  // namespace engine
