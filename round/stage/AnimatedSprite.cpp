#include "round/stage/AnimatedSprite.h"

#include "engine/gfx/PictureCache.h"
#include "round/stage/SpriteLibrary.h"

void AnimatedSprite::appendFrames(const engine::AnimatorController& controller, std::vector<std::string>& out) {
    for (const engine::AnimationClip& clip : controller.animationClips())
        out.insert(out.end(), clip.frames.begin(), clip.frames.end());
}

void AnimatedSprite::Refresh() {
    engine::Animator* a = animator.get();
    engine::SpriteRenderer* r = target.get();
    if (!a || !r) return;
    if (a->controller().get() != loaded_) {
        loaded_ = a->controller().get();
        // A bad scale is left to the lookup below, which warns about it once per picture shown.
        if (SpriteLibrary* library = loaded_ && pixelsPerUnit > 0.f ? SpriteLibrary::current() : nullptr) {
            std::vector<std::string> frames;
            appendFrames(*loaded_, frames);
            engine::PictureCache::current()->preload(frames);
            for (const std::string& f : frames)
                if (!f.empty()) library->get(f, pixelsPerUnit, pivot);
        }
    }
    const std::string& frame = a->currentSprite();
    // Most frames show the same picture as the last one: compare before any lookup.
    if (frame.empty() || frame == shown_) return;
    shown_ = frame;
    SpriteLibrary* library = SpriteLibrary::current();
    if (!library) return;
    if (auto sprite = library->get(frame, pixelsPerUnit, pivot)) r->sprite = std::move(sprite);
}

void AnimatedSprite::onEnable() {
    // After the animators' phase and before the picture is drawn.
    app_ = engine::App::current();
    if (!app_) return;
    engine::Ref<AnimatedSprite> self(this);
    system_ = app_->addSystem(engine::App::Phase::Audio, [self] {
        if (AnimatedSprite* s = self.get()) s->Refresh();
    });
    Refresh();
}

void AnimatedSprite::onDisable() {
    if (app_ && system_ && engine::App::current() == app_) app_->removeSystem(system_);
    system_ = 0;
}

void AnimatedSprite::onDestroy() { onDisable(); }
