#pragma once

namespace engine {

// The phone's vibration motor. This machine has none: each impact is counted (tests and the bot
// read the counts) and logged at debug level; nothing is felt.
class Haptics {
public:
    enum class Impact { Light = 0, Medium = 1, Heavy = 2 };

    virtual ~Haptics() = default;
    virtual void impact(Impact strength);

    // Impacts of that strength asked for so far.
    long long count(Impact strength) const { return counts_[static_cast<int>(strength)]; }

    // The App's haptics (made on first use).
    static Haptics& current();

private:
    long long counts_[3] = {0, 0, 0};
};

const char* impactName(Haptics::Impact strength);

}  // namespace engine
