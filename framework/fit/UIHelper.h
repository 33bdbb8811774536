#pragma once
#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace engine::ui {
class Image;
class RawImage;
}  // namespace engine::ui

class UIHelper {
public:
    // Makes a wide sprite's image keep the sprite's proportions at the image's current width.
    // Square or tall sprites, or an image without a sprite, are left as they are.
    static void fitImageToSprite(engine::ui::Image* image);

    // Downloads a PNG into the raw image and sizes its layout element to the picture's
    // proportions. Any failure (transport, undecodable bytes, an empty picture, a raw image gone
    // meanwhile) ends in _failCb.
    static engine::Routine ImageLoad(engine::ui::RawImage* _rawImage, std::string _imagePath,
                                     std::function<void()> _completeCb, std::function<void()> _failCb,
                                     bool showLoading);

    using Template = std::function<engine::GameObject*()>;

    // A new object from the template, placed at the world origin unrotated, then attachUnder.
    static engine::GameObject* instantiateUnder(const Template& templ, engine::Vector3 position,
                                                engine::Vector3 scale, engine::Transform* parent, bool keepWorld);
    // The same from a registered template of the resources.
    static engine::GameObject* instantiateUnder(const std::string& templateName, engine::Vector3 position,
                                                engine::Vector3 scale, engine::Transform* parent, bool keepWorld);
    // The new object's component T. Without one the copy is destroyed and the answer is none.
    template <class T, class Src>
    static T* instantiateUnder(const Src& templ, engine::Transform* parent, bool keepWorld);

    static engine::GameObject* attachUnder(engine::GameObject* object, engine::Vector3 position,
                                           engine::Vector3 scale, engine::Transform* parent, bool keepWorld);
};

template <class T, class Src>
T* UIHelper::instantiateUnder(const Src& templ, engine::Transform* parent, bool keepWorld) {
    engine::GameObject* go = instantiateUnder(templ, engine::Vector3(0), engine::Vector3(1), parent, keepWorld);
    if (!go) return nullptr;
    if (T* c = go->getComponent<T>()) return c;
    engine::Log::error("UIHelper.instantiateUnder: '" + go->name() + "' has no " + engine::typeName<T>());
    engine::destroy(go);
    return nullptr;
}
