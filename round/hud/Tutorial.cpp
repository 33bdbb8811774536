/*
 * Keeps the current page index and copies that page's picture and caption into the two widgets;
 * the page count comes from sprites, not from descriptions.
 */
#include "round/hud/Tutorial.h"

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"

void Tutorial::start() {
    // Index of the last page: 3 sprites give 2; none give -1, so the first nextStep closes the
    // panel.
    maxStep = static_cast<int>(sprites.size()) - 1;
    init();
}

void Tutorial::show() { gameObject()->setActive(true); }

void Tutorial::hide() { gameObject()->setActive(false); }

void Tutorial::init() {
    currentStep = 0;
    showPage(0);
}

void Tutorial::nextStep() {
    if (currentStep < maxStep) {
        ++currentStep;
        showPage(currentStep);
    } else {
        hide();
        // Back to page 0, so the next show opens at the beginning.
        init();
    }
}

void Tutorial::showPage(int page) {
    // Pages may lack a picture or a caption; what exists is shown.
    if (page < 0) return;
    if (auto* img = currentImage.get(); img && page < static_cast<int>(sprites.size())) img->sprite = sprites[page];
    if (auto* txt = currentDescription.get(); txt && page < static_cast<int>(descriptions.size()))
        txt->text = descriptions[page];
}
