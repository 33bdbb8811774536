#include "state/files/ImagePackLoader.h"

#include "engine/ui/graphics/RawImage.h"
#include "framework/base/CustomDebug.h"
#include "state/files/ImageDownloader.h"

void ImagePackLoader::start() {
    auto* raw = getComponent<engine::ui::RawImage>();
    const bool shown = raw && ImageDownloader::loadImage(*raw, kPicture);
    if (!raw) engine::Log::warning("ImagePackLoader: no raw image on " + gameObject()->name());
    // With no picture an empty raw image would draw a blank square.
    if (raw && !shown) raw->setEnabled(false);
    CustomDebug::Log(std::string("Load image:") + CustomDebug::boolText(shown));
}
