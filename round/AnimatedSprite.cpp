#include "round/AnimatedSprite.h"

#include "round/SpriteLibrary.h"

void AnimatedSprite::Refresh() {
    engine::Animator* a = animator.get();
    engine::SpriteRenderer* r = target.get();
    if (!a || !r) return;
    if (a->controller().get() != loaded_) {
        loaded_ = a->controller().get();
        // A bad scale is left to the lookup below, which warns about it once per picture shown.
        if (SpriteLibrary* library = loaded_ && pixelsPerUnit > 0.f ? SpriteLibrary::current() : nullptr) {
            std::vector<std::string> frames;
            for (const engine::AnimationClip& clip : loaded_->animationClips())
                frames.insert(frames.end(), clip.frames.begin(), clip.frames.end());
            library->preload(frames);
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
