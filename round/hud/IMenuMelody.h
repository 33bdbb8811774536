#pragma once

// The menu melody that button clicks step through, one note per click.
class IMenuMelody {
public:
    virtual ~IMenuMelody() = default;
    virtual void playNextNote() = 0;
};
