#pragma once

// The strip at the bottom of a canvas kept free for the network banner. The advertisement
// manager publishes the banner's height over width here; 0 while no banner shows.
class BannerArea {
public:
    static inline float heightDevideWidth = 0.f;
};
