#pragma once
#include <map>
#include <string>
#include <vector>

namespace assetgen {

// Edits an SVG drawing by group id: hides groups, sets a group's transform, swaps the viewBox.
// The drawings name their moving parts `<g id="...">` without a transform of their own, so a pose
// is the same figure with other groups shown or moved.
class SvgPose {
public:
    explicit SvgPose(std::string svg) : svg_(std::move(svg)) {}

    // Ids of every `<g id="...">` in document order.
    std::vector<std::string> groupIds() const;
    bool hasGroup(const std::string& id) const;

    void hide(const std::string& id) { attrs_[id] += " display=\"none\""; }
    void transform(const std::string& id, const std::string& t) { transforms_[id] += t + " "; }
    void viewBox(double x, double y, double w, double h);
    // Shows exactly one group of a family ("mouth_", "eyes_"): `choice`, or `fallback` when the
    // drawing has no `choice`.
    void pick(const std::string& prefix, const std::string& choice, const std::string& fallback);

    std::string text() const;

private:
    std::string svg_;
    std::map<std::string, std::string> attrs_;
    std::map<std::string, std::string> transforms_;
    std::string viewBox_;
};

// Fills a drawing's placeholder ("@W@") everywhere it stands.
void put(std::string& svg, const std::string& key, const std::string& value);
inline void put(std::string& svg, const std::string& key, int value) { put(svg, key, std::to_string(value)); }
// Text drawn into SVG must not break the markup.
std::string xmlText(const std::string& text);

// Renders SVG text to a PNG with librsvg and cairo; false and `error` when it cannot. `trim`
// keeps only the part where something shows (see SvgRender::trim).
bool renderSvgToPng(const std::string& svg, int width, int height, const std::string& path, std::string& error,
                    bool trim = false);

// One picture of a batch: the drawing, its size and the PNG to write (folders are made).
struct SvgRender {
    const std::string* svg = nullptr;
    int width = 0, height = 0;
    std::string file;
    // Animation frames keep only the box where something shows (and a clear pixel around it),
    // with its place on the whole picture in the file: the window holds far fewer pixels.
    bool trim = false;
};
// Pictures are independent: renders them on up to maxThreads cores; the first error wins.
bool renderSvgsInParallel(const std::vector<SvgRender>& jobs, unsigned maxThreads, std::string& error);

}  // namespace assetgen
