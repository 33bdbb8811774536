#pragma once

// A stage character's singing, by direction 0 to 7 (the lane, or 4 + lane for the second set).
class ISinger {
public:
    virtual ~ISinger() = default;
    virtual void Sing(int direction) = 0;
    virtual void SingLongStart(int direction) = 0;
    virtual void SingLongEnd(int direction) = 0;
    virtual void MissNote(int direction) = 0;
};
