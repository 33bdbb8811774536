#pragma once
#include <vector>

namespace engine {

// A list that keeps its storage from one call to the next, one per Tag and thread; a nested
// use under the same Tag (a call made from inside the walk) gets a list of its own.
template <typename T, typename Tag>
class ScratchList {
public:
    ScratchList() : busy_(flag()), was_(busy_) { busy_ = true; }
    ~ScratchList() { busy_ = was_; }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;

    std::vector<T>& get() { return was_ ? own_ : kept(); }

private:
    static std::vector<T>& kept() {
        thread_local std::vector<T> list;
        return list;
    }
    static bool& flag() {
        thread_local bool busy = false;
        return busy;
    }
    bool& busy_;
    bool was_;
    std::vector<T> own_;
};

}  // namespace engine
