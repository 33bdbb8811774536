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
        slots_->push_back({t, std::make_shared<Handler>(std::move(handler))});
        return t;
    }

    void unsubscribe(Token token) {
        auto& v = *slots_;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it->token == token) {
                v.erase(it);
                return;
            }
        }
    }

    void clear() { slots_->clear(); }
    bool empty() const { return slots_->empty(); }
    size_t size() const { return slots_->size(); }

    void raise(Args... args) const {
        if (slots_->empty()) return;
        auto keep = slots_;  // the signal's owner may be destroyed by a handler
        auto snapshot = *keep;
        for (auto& slot : snapshot) {
            bool stillThere = false;
            for (auto& s : *keep)
                if (s.token == slot.token) { stillThere = true; break; }
            if (stillThere) (*slot.handler)(args...);
        }
    }
    void operator()(Args... args) const { raise(args...); }

private:
    struct Slot {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    std::shared_ptr<std::vector<Slot>> slots_ = std::make_shared<std::vector<Slot>>();
    Token next_ = 1;
};

}  // namespace engine
