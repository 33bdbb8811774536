/*
 * Turns a JSON description into a read-only animator controller. Text is parsed, a builder fills
 * the lists of a new controller, and that is handed out as a shared pointer to const. Names are
 * resolved to list indices while building, so parameters and clips must be read before states, and
 * states before transitions. A bad entry is logged and skipped or repaired, while input that
 * cannot be read at all yields one shared empty controller, so callers get a usable object instead
 * of null.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Leaves `out` untouched when it returns false, so callers must not read it then. Spelling and
// case must match exactly.
bool parseType(const std::string& s, Type& out) {
    if (s == "float") out = Type::Float;
    else if (s == "int") out = Type::Int;
    else if (s == "bool") out = Type::Bool;
    else if (s == "trigger") out = Type::Trigger;
    else return false;
    return true;
}

bool parseMode(const std::string& s, Mode& out) {
    if (s == "trigger" || s == "if" || s == "true") out = Mode::If;
    else if (s == "false" || s == "ifNot") out = Mode::IfNot;
    else if (s == "greater") out = Mode::Greater;
    else if (s == "less") out = Mode::Less;
    else if (s == "equals") out = Mode::Equals;
    else if (s == "notEquals") out = Mode::NotEqual;
    else return false;
    return true;
}

// A trigger can be tested only for being pending, not for its absence. The default branch covers
// the four comparisons, which need a number.
bool modeFits(Mode mode, Type type) {
    switch (mode) {
        case Mode::If: return type == Type::Trigger || type == Type::Bool;
        case Mode::IfNot: return type == Type::Bool;
        default: return type == Type::Float || type == Type::Int;
    }
}

// Gives the default for a missing key, a value that is not a number or one that is not finite, so
// no NaN or infinity gets into the controller.
float number(const Json& obj, std::string_view key, float def) {
    const Json* v = json::get(obj, key);
    if (!v) return def;
    if (v->is_number()) {
        double d = v->get<double>();
        if (std::isfinite(d)) return static_cast<float>(d);
    }
    return def;
}

// Fills the controller's own lists through references, so c_.findParameter and c_.findState see
// each entry as soon as it is added. It owns nothing and must not outlive the controller or the
// label in `what_`.
class Builder {
public:
    Builder(AnimatorController& c, std::vector<AnimatorState>& states, std::vector<AnimatorControllerParameter>& params,
            std::vector<AnimatorStateTransition>& transitions, std::vector<AnimationClip>& clips, const std::string& what)
        : c_(c), states_(states), params_(params), transitions_(transitions), clips_(clips), what_(what) {}

    // Returns the index of the default state, or -1 without a usable state. The order of the reads
    // matters: each one looks up names that the earlier ones stored.
    int build(const Json& root) {
        if (!root.is_object()) {
            warn("is not an object");
            return -1;
        }
        readParameters(root);
        if (const Json* clips = json::get(root, "clips")) {
            if (clips->is_array()) {
                for (const Json& c : *clips) readClip(c, "");
            } else {
                warn("\"clips\" is not a list");
            }
        }
        readStates(root);
        readTransitions(root);
        return pickDefault(root);
    }

private:
    void warn(const std::string& text) { Log::warning(what_ + ": " + text); }

    void readParameters(const Json& root) {
        const Json* list = json::get(root, "parameters");
        if (!list) return;
        if (!list->is_array()) return warn("\"parameters\" is not a list");
        for (const Json& p : *list) {
            std::string name = json::getString(p, "name");
            Type type;
            if (name.empty()) {
                warn("a parameter has no name");
                continue;
            }
            if (!parseType(json::getString(p, "type"), type)) {
                warn("parameter \"" + name + "\" has an unknown type");
                continue;
            }
            // The first declaration wins, which keeps names unique and the indices already given
            // out valid.
            if (c_.findParameter(name) >= 0) {
                warn("parameter \"" + name + "\" is declared twice; the first one is kept");
                continue;
            }
            AnimatorControllerParameter param;
            param.name = name;
            param.nameHash = AnimatorController::stringToHash(name);
            param.type = type;
            // All three defaults come from the same key, and the type decides which one is used.
            // An int given as 2.6 becomes 3; a bool written as true leaves the number at 0.
            param.defaultFloat = number(p, "default", 0.f);
            param.defaultInt = static_cast<int>(std::lround(param.defaultFloat));
            param.defaultBool = json::getBool(p, "default", false);
            params_.push_back(std::move(param));
        }
    }

    int findClip(const std::string& name) const {
        for (size_t i = 0; i < clips_.size(); ++i)
            if (clips_[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Returns the clip's index in clips_, or -1 if it is not an object. Serves the shared list and
    // clips written inside a state, which take the state's name when they have none of their own.
    int readClip(const Json& c, const std::string& fallbackName) {
        if (!c.is_object()) {
            warn("a clip is not an object");
            return -1;
        }
        AnimationClip clip;
        clip.name = json::getString(c, "name", fallbackName);
        float rate = number(c, "frameRate", 12.f);
        // The rate divides the event times below and the clip's length, so zero or less is
        // replaced instead of kept.
        if (rate <= 0.f) {
            warn("clip \"" + clip.name + "\" has frame rate " + std::to_string(rate) + "; 12 is used");
            rate = 12.f;
        }
        clip.frameRate = rate;
        clip.loop = json::getBool(c, "loop", false);
        if (const Json* frames = json::get(c, "frames"); frames && frames->is_array()) {
            for (const Json& f : *frames) {
                if (f.is_string()) clip.frames.push_back(f.get<std::string>());
                else warn("clip \"" + clip.name + "\" has a frame that is not a name");
            }
        }
        // Comes after the frames, because an event's frame is checked against their number.
        if (const Json* events = json::get(c, "events"); events && events->is_array()) {
            for (const Json& e : *events) {
                AnimationEvent ev;
                ev.functionName = json::getString(e, "function");
                ev.frame = json::getInt(e, "frame", -1);
                // The frame after the last one is the clip's very end.
                if (ev.functionName.empty() || ev.frame < 0 || ev.frame > static_cast<int>(clip.frames.size())) {
                    warn("clip \"" + clip.name + "\" has an event without a function or with a frame out of range");
                    continue;
                }
                ev.stringParameter = json::getString(e, "string");
                ev.intParameter = json::getInt(e, "int");
                ev.floatParameter = number(e, "float", 0.f);
                // Frame 6 at 12 frames per second falls at 0.5 s. In a clip of 4 frames an event
                // on frame 4 is accepted and falls at 4 / 12 s, the clip's full length.
                ev.time = static_cast<float>(ev.frame) / clip.frameRate;
                clip.events.push_back(std::move(ev));
            }
            // The sort is stable, so events on the same frame are raised in the order they were
            // written.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.frame < b.frame; });
        }
        // The new clip is discarded and the caller gets the earlier one. A nameless clip inside
        // state "Run" therefore gives way to a listed clip called "Run".
        if (!clip.name.empty() && findClip(clip.name) >= 0) {
            warn("clip \"" + clip.name + "\" is declared twice; the first one is kept");
            return findClip(clip.name);
        }
        clips_.push_back(std::move(clip));
        return static_cast<int>(clips_.size()) - 1;
    }

    void readStates(const Json& root) {
        const Json* list = json::get(root, "states");
        if (!list || !list->is_array()) return warn("has no list of states");
        for (const Json& s : *list) {
            std::string name = json::getString(s, "name");
            // The any-state name is reserved: a transition from a state so called could not be
            // told from one that starts anywhere.
            if (name.empty() || name == AnimatorController::kAnyState) {
                warn("a state has no usable name");
                continue;
            }
            if (c_.findState(name) >= 0) {
                warn("state \"" + name + "\" is declared twice; the first one is kept");
                continue;
            }
            AnimatorState st;
            st.name = name;
            st.nameHash = AnimatorController::stringToHash(name);
            // Both hashes are kept so that a state can be found by its bare name or by the layer
            // name, a dot and its name.
            st.fullPathHash = AnimatorController::stringToHash(std::string(AnimatorController::kLayerName) + "." + name);
            if (const Json* clip = json::get(s, "clip")) {
                if (clip->is_string()) {
                    st.clip = findClip(clip->get<std::string>());
                    // The state is kept without a clip; the animator then treats it as having no
                    // length and finishes its pass in one tick.
                    if (st.clip < 0) warn("state \"" + name + "\" names an unknown clip");
                } else {
                    st.clip = readClip(*clip, name);
                }
            }
            // The state's own setting wins over the clip's, so two states can share a clip and
            // differ in looping.
            st.loop = json::getBool(s, "loop", st.clip >= 0 ? clips_[st.clip].loop : false);
            st.speed = number(s, "speed", 1.f);
            std::string sp = json::getString(s, "speedParameter");
            if (!sp.empty()) {
                st.speedParameter = c_.findParameter(sp);
                if (st.speedParameter < 0 || params_[st.speedParameter].type != Type::Float) {
                    warn("state \"" + name + "\" has speed parameter \"" + sp + "\" that is not a declared float");
                    // Back to -1 the state plays at its own speed. Keeping the index would make
                    // the animator read the float slot of a parameter of another type.
                    st.speedParameter = -1;
                }
            }
            states_.push_back(std::move(st));
        }
    }

    // Keeps the order of the file, which is also the priority, since the animator takes the first
    // transition that fires. The final partition moves those from any state to the front and is
    // stable, so the order within both groups survives.
    void readTransitions(const Json& root) {
        const Json* list = json::get(root, "transitions");
        if (!list) return;
        if (!list->is_array()) return warn("\"transitions\" is not a list");
        for (const Json& t : *list) {
            std::string from = json::getString(t, "from");
            std::string to = json::getString(t, "to");
            AnimatorStateTransition tr;
            // Here -1 means any state, but findState also returns -1 for an unknown name, so the
            // check below has to compare the name again.
            tr.from = from == AnimatorController::kAnyState ? -1 : c_.findState(from);
            tr.to = c_.findState(to);
            if ((tr.from < 0 && from != AnimatorController::kAnyState) || tr.to < 0) {
                warn("transition \"" + from + "\" -> \"" + to + "\" names an unknown state; it is left out");
                continue;
            }
            tr.hasExitTime = json::getBool(t, "hasExitTime", false);
            // May exceed 1, as it counts passes: 2.5 is halfway through the third. The offset
            // below is a start time within one pass, hence its limit of 1.
            tr.exitTime = std::max(0.f, number(t, "exitTime", 1.f));
            tr.offset = std::clamp(number(t, "offset", 0.f), 0.f, 1.f);
            tr.canTransitionToSelf = json::getBool(t, "canTransitionToSelf", true);
            bool ok = true;
            // Conditions that are not a list count as none, so the transition then needs an exit
            // time to be kept.
            if (const Json* conds = json::get(t, "conditions"); conds && conds->is_array()) {
                for (const Json& c : *conds) {
                    AnimatorCondition cond;
                    std::string param = json::getString(c, "parameter");
                    cond.parameter = c_.findParameter(param);
                    // The order of the tests matters: modeFits may index params_ only after the
                    // parameter was found and the mode parsed.
                    if (cond.parameter < 0 || !parseMode(json::getString(c, "mode"), cond.mode) ||
                        !modeFits(cond.mode, params_[cond.parameter].type)) {
                        ok = false;
                        break;
                    }
                    cond.threshold = number(c, "threshold", 0.f);
                    tr.conditions.push_back(cond);
                }
            }
            // Dropping just the bad condition would let the transition fire too eagerly.
            if (!ok) {
                warn("transition \"" + from + "\" -> \"" + to + "\" has a bad condition; it is left out");
                continue;
            }
            // Such a transition would pass both of the animator's tests at once and leave its
            // state on the first tick.
            if (!tr.hasExitTime && tr.conditions.empty()) {
                warn("transition \"" + from + "\" -> \"" + to + "\" has neither conditions nor exit time; it is left out");
                continue;
            }
            transitions_.push_back(std::move(tr));
        }
        // "any state" transitions are checked first.
        std::stable_partition(transitions_.begin(), transitions_.end(),
                              [](const AnimatorStateTransition& t) { return t.from < 0; });
    }

    // With no name given, or an unknown one, the first state that was kept becomes the default.
    int pickDefault(const Json& root) {
        if (states_.empty()) return -1;
        std::string def = json::getString(root, "defaultState");
        if (def.empty()) return 0;
        int i = c_.findState(def);
        if (i < 0) {
            warn("default state \"" + def + "\" is unknown; \"" + states_[0].name + "\" is used");
            return 0;
        }
        return i;
    }

    AnimatorController& c_;
    std::vector<AnimatorState>& states_;
    std::vector<AnimatorControllerParameter>& params_;
    std::vector<AnimatorStateTransition>& transitions_;
    std::vector<AnimationClip>& clips_;
    const std::string& what_;
};

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::fromJson(std::string_view text, const std::string& what) {
    auto parsed = json::parse(text, what.c_str());
    if (!parsed) {
        Log::error(what + ": not readable; the animator gets no states");
        return emptyController();
    }
    return fromJsonValue(*parsed, what);
}

// The controller can be changed only inside this function; callers receive it as const, which is
// what lets several animators share it.
std::shared_ptr<const AnimatorController> AnimatorController::fromJsonValue(const Json& root, const std::string& what) {
    auto c = std::make_shared<AnimatorController>();
    c->name_ = json::getString(root, "name", what);
    try {
        Builder b(*c, c->states_, c->parameters_, c->transitions_, c->clips_, what);
        c->defaultState_ = b.build(root);
    } catch (const std::exception& e) {
        // An exception can leave the lists half filled, so the partly built controller is dropped
        // for the empty one.
        Log::error(what + ": " + e.what() + "; the animator gets no states");
        return emptyController();
    }
    // Still returned with its name and parameters, so an animator using it can set them without
    // warnings about missing names.
    if (c->states_.empty()) Log::error(what + ": no usable states");
    return c;
}

// Works without a running app or a resource service: both cases end like a missing file, with a
// log line and the empty controller. No result is stored here, so loading the same path again
// parses the text again.
std::shared_ptr<const AnimatorController> AnimatorController::load(const std::string& assetPath) {
    Resources* res = App::current() ? App::get().service<Resources>() : nullptr;
    std::optional<std::string> text = res ? res->loadText(assetPath, {".json", ""}) : std::nullopt;
    if (!text) {
        Log::error("animator controller \"" + assetPath + "\" not found");
        return emptyController();
    }
    return fromJson(*text, assetPath);
}

// One instance, created on first use, serves all callers; it is const, so none of them can change
// it for the others.
std::shared_ptr<const AnimatorController> AnimatorController::emptyController() {
    static const auto empty = std::make_shared<const AnimatorController>();
    return empty;
}

// The 32-bit FNV-1a hash: xor a byte in, then multiply, wrapping in unsigned arithmetic. Bytes are
// read as unsigned char so that those above 127 are not sign-extended, and the result may be
// negative as an int. Hashes kept by callers depend on these exact steps.
int AnimatorController::stringToHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

int AnimatorController::findState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Accepts the hash of the bare name or of the full path. If two states share a hash, the earlier
// one is returned.
int AnimatorController::findStateByHash(int hash) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].nameHash == hash || states_[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// The index also addresses the animator's value list, which is laid out in the same order.
int AnimatorController::findParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Null for a state out of range, including -1, and for a state without a clip. The pointer leads
// into the controller's own list, so it is valid only while the controller lives.
const AnimationClip* AnimatorController::clipOf(int state) const {
    if (state < 0 || state >= static_cast<int>(states_.size())) return nullptr;
    int c = states_[state].clip;
    return c >= 0 ? &clips_[c] : nullptr;
}

}  // namespace engine
