/*
 * Sizes images to their pictures, loads pictures over HTTP, and places new objects under a parent.
 * ImageLoad is a routine that waits for the reply and ends in one of its two callbacks once it has
 * run through. The instantiateUnder overloads funnel into one another: a template name becomes a
 * callable, the callable makes the object, and attachUnder does the parenting and placing.
 * Failures are reported through the log, a null result or the fail callback.
 */
#include "framework/fit/UIHelper.h"

#include <memory>

#include "engine/gfx/Image.h"
#include "engine/io/Http.h"
#include "engine/io/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/layout/LayoutElement.h"
#include "framework/base/CommonUtils.h"
#include "framework/loading/LoadingPort.h"

using engine::Log;

void UIHelper::fitImageToSprite(engine::ui::Image* image) {
    if (!image || !image->sprite) {
        Log::warning("UIHelper.fitImageToSprite: no image or no sprite, left as it is");
        return;
    }
    const float w = image->sprite->rect.width;
    const float h = image->sprite->rect.height;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes, before the divisions below.
    if (!(w > 0.f) || !(h > 0.f)) {
        Log::warning("UIHelper.fitImageToSprite: sprite '" + image->sprite->name + "' has no area, left as it is");
        return;
    }
    if (w / h <= 1.f) return;
    auto* rt = dynamic_cast<engine::RectTransform*>(image->transform());
    if (!rt) {
        Log::warning("UIHelper.fitImageToSprite: '" + image->name() + "' is not a UI object");
        return;
    }
    const float width = rt->sizeDelta().x;
    // The width stays and the height follows: a 200 by 100 sprite on an image 300 wide gets a
    // height of 150.
    rt->setSizeDelta({width, width * h / w});
}

namespace {
// Owned jointly by the waiting routine and the HTTP callback, so whichever ends last frees it.
struct Reply {
    bool done = false;
    engine::HttpResponse response;
};
}  // namespace

engine::Routine UIHelper::ImageLoad(engine::ui::RawImage* _rawImage, std::string _imagePath,
                                    std::function<void()> _completeCb, std::function<void()> _failCb,
                                    bool showLoading) {
    // Held as a Ref because the image may be destroyed during the wait; it is tested again before
    // use.
    engine::Ref<engine::ui::RawImage> target(_rawImage);
    auto* http = engine::App::get().service<engine::Http>();
    if (!http) {
        Log::error("UIHelper.ImageLoad: no web client, can't load " + _imagePath);
        CommonUtils::InvokeSafe(_failCb);
        co_return;
    }
    auto reply = std::make_shared<Reply>();
    // The reply may come after this routine is gone; it only fills the shared record.
    http->get(_imagePath, [reply](const engine::HttpResponse& r) {
        reply->response = r;
        reply->done = true;
    });
    if (showLoading) LoadingPort::get().StartLoading();
    // A named awaiter: g++ 12 mishandles temporaries with destructors inside co_await.
    engine::WaitUntil replied{[reply] { return reply->done; }};
    co_await replied;
    // Ended before the reply is judged, so none of the early returns below can leave the loading
    // started above open.
    if (showLoading) LoadingPort::get().EndLoading();

    if (!reply->response.ok) {
        Log::warning("UIHelper.ImageLoad: request failed for " + _imagePath);
        CommonUtils::InvokeSafe(_failCb);
        co_return;
    }
    // Looks at the raw bytes before the decoder gets them. This branch adds no log line of its
    // own.
    if (!engine::outsidePictureFits(reply->response.body, _imagePath)) {
        CommonUtils::InvokeSafe(_failCb);
        co_return;
    }
    std::optional<engine::Image> picture = engine::decodePng(reply->response.body, _imagePath.c_str());
    if (!picture || picture->width <= 0 || picture->height <= 0) {
        Log::warning("UIHelper.ImageLoad: not a picture: " + _imagePath);
        CommonUtils::InvokeSafe(_failCb);
        co_return;
    }
    if (!target) {
        Log::warning("UIHelper.ImageLoad: the raw image is gone: " + _imagePath);
        CommonUtils::InvokeSafe(_failCb);
        co_return;
    }
    // Both sizes are read before the picture is moved into the texture on the next step, and are
    // floats so the ratio below is not cut to an integer.
    const float texW = static_cast<float>(picture->width);
    const float texH = static_cast<float>(picture->height);
    target->texture = std::make_shared<const engine::Image>(std::move(*picture));
    auto* layout = target->getComponent<engine::ui::LayoutElement>();
    auto* rt = dynamic_cast<engine::RectTransform*>(target->transform());
    // The height keeps the picture's proportions at the present width: 400 by 200 shown 300 wide
    // gives 150. Without a layout element or a RectTransform there is only a warning; the texture
    // stays set and the load still counts as complete.
    if (layout && rt)
        layout->preferredHeight = rt->sizeDelta().x / texW * texH;
    else
        Log::warning("UIHelper.ImageLoad: '" + target->name() + "' has no layout element to size");
    CommonUtils::InvokeSafe(_completeCb);
}

engine::GameObject* UIHelper::instantiateUnder(const Template& templ, engine::Vector3 position, engine::Vector3 scale,
                                               engine::Transform* parent, bool keepWorld) {
    engine::GameObject* go = templ ? templ() : nullptr;
    if (!go) {
        Log::error("UIHelper.instantiateUnder: the template made nothing");
        return nullptr;
    }
    // The pose is reset before parenting, so with keepWorld the object starts from the origin and
    // not from the template's pose. attachUnder later sets position and scale but no rotation, so
    // the rotation is settled here.
    go->transform()->setPosition(engine::Vector3(0));
    go->transform()->setRotation(engine::Quaternion(1, 0, 0, 0));
    return attachUnder(go, position, scale, parent, keepWorld);
}

engine::GameObject* UIHelper::instantiateUnder(const std::string& templateName, engine::Vector3 position,
                                               engine::Vector3 scale, engine::Transform* parent, bool keepWorld) {
    // The current App is tested first, so a call made without one ends in the log line below.
    auto* resources = engine::App::current() ? engine::App::get().service<engine::Resources>() : nullptr;
    if (!resources) {
        Log::error("UIHelper.instantiateUnder: no resources for template '" + templateName + "'");
        return nullptr;
    }
    // The lambda may capture by reference because the other overload calls it before returning and
    // does not store it.
    return instantiateUnder([&] { return resources->instantiate(templateName); }, position, scale, parent,
                            keepWorld);
}

engine::GameObject* UIHelper::attachUnder(engine::GameObject* object, engine::Vector3 position,
                                          engine::Vector3 scale, engine::Transform* parent, bool keepWorld) {
    if (!object) return nullptr;
    engine::Transform* t = object->transform();
    // Parenting comes first because scale and position are local to the parent; set earlier, they
    // could be changed by the keepWorld conversion.
    t->setParent(parent, keepWorld);
    t->setLocalScale(scale);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) {
        rt->setAnchoredPosition3D(position);
        // A fully stretched rect loses the size delta it came with; any other rect keeps its own.
        if (rt->stretchesFully()) rt->setSizeDelta({0, 0});
    } else {
        t->setLocalPosition(position);
    }
    return object;
}
