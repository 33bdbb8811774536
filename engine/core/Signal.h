#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Event with explicit subscribe/unsubscribe. Raising with no subscriber does nothing;
// unsubscribing (or subscribing) while a raise is running is safe.
template <class... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;
    using Token = int;

    Token subscribe(Handler handler) {
        Token t = next_++;
        state_->slots.push_back({t, std::make_shared<Handler>(std::move(handler))});
        ++state_->live;
        return t;
    }

    void unsubscribe(Token token) {
        if (token == kGone) return;
        State& st = *state_;
        for (auto it = st.slots.begin(); it != st.slots.end(); ++it) {
            if (it->token == token) {
                drop(st, it);
                return;
            }
        }
    }

    void clear() {
        State& st = *state_;
        if (st.raising == 0) {
            st.slots.clear();
        } else {
            for (auto& slot : st.slots) slot.token = kGone;
        }
        st.live = 0;
    }
    bool empty() const { return state_->live == 0; }
    size_t size() const { return state_->live; }

    // Walks the slots in place: handlers added during the raise wait for the next one, handlers
    // removed before their turn are skipped, and removed slots are swept once no raise runs.
    void raise(Args... args) const {
        if (state_->live == 0) return;
        auto keep = state_;  // the signal's owner may be destroyed by a handler
        State& st = *keep;
        const size_t count = st.slots.size();
        ++st.raising;
        struct Done {
            State& st;
            ~Done() {
                if (--st.raising == 0 && st.slots.size() != st.live)
                    std::erase_if(st.slots, [](const Slot& s) { return s.token == kGone; });
            }
        } done{st};
        for (size_t i = 0; i < count && i < st.slots.size(); ++i) {
            if (st.slots[i].token == kGone) continue;
            std::shared_ptr<Handler> handler = st.slots[i].handler;  // a subscribe may move the slots
            (*handler)(args...);
        }
    }
    void operator()(Args... args) const { raise(args...); }

private:
    static constexpr Token kGone = 0;
    struct Slot {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    struct State {
        std::vector<Slot> slots;
        size_t live = 0;
        int raising = 0;
    };
    static void drop(State& st, typename std::vector<Slot>::iterator it) {
        --st.live;
        if (st.raising == 0) {
            st.slots.erase(it);
        } else {
            it->token = kGone;
        }
    }
    std::shared_ptr<State> state_ = std::make_shared<State>();
    Token next_ = 1;
};

}  // namespace engine
