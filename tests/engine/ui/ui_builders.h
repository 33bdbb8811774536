#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace ui_builders {

// A root canvas with a scaler at the given sorting order.
inline engine::ui::Canvas* canvas(int order = 0, const std::string& name = "Canvas") {
    auto* go = engine::GameObject::createWith<engine::RectTransform>(name);
    go->addComponent<engine::ui::CanvasScaler>();
    auto* c = go->addComponent<engine::ui::Canvas>();
    c->sortingOrder = order;
    return c;
}

// A rect placed by its centre and size in its parent's units (origin bottom-left).
inline engine::GameObject* rect(engine::Component* parent, engine::Vector2 centre, engine::Vector2 size,
                                const std::string& name = "Rect") {
    auto* go = engine::GameObject::createWith<engine::RectTransform>(name);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->setParent(parent->transform(), false);
    rt->setAnchors({0, 0}, {0, 0});
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(centre);
    return go;
}

}  // namespace ui_builders
