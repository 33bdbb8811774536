#include "framework/FrameworkPrefabs.h"

#include <memory>

#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/AlphaLoading.h"
#include "framework/AlphaLoadingPort.h"
#include "framework/LoadingPort.h"
#include "framework/SceneLoading.h"
#include "framework/Toast.h"

using namespace engine;

namespace {

RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* uiChild(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    go->transform()->setParent(parent->transform(), false);
    return go;
}

GameObject* overlayRoot(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    go->addComponent<ui::CanvasScaler>();
    auto* canvas = go->addComponent<ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    return go;
}

ui::Image* backdrop(GameObject* parent, const std::string& name) {
    GameObject* go = uiChild(parent, name);
    rectOf(go)->stretchToParent();
    auto* image = go->addComponent<ui::Image>();
    image->color = Color::black();
    // The overlay swallows touches so nothing under it is pressed while loading.
    image->raycastTarget = true;
    return image;
}

ui::Text* percentText(GameObject* parent) {
    GameObject* go = uiChild(parent, "LoadingText");
    RectTransform* rt = rectOf(go);
    rt->setSizeDelta({600.f, 120.f});
    auto* text = go->addComponent<ui::Text>();
    text->fontSize = 64.f;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();
    text->raycastTarget = false;
    text->text = "0%";
    return text;
}

GameObject* makeAlphaLoading() {
    GameObject* root = overlayRoot(AlphaLoading::kTemplate, kAlphaLoadingSortingOrder);
    auto* overlay = root->addComponent<AlphaLoading>();
    ui::Image* bg = backdrop(root, "bg");
    bg->color.a = 0.f;
    overlay->bg = bg;
    overlay->loadingText = percentText(root);
    return root;
}

GameObject* makeSceneLoading() {
    GameObject* root = overlayRoot(SceneLoading::kTemplate, kSceneLoadingSortingOrder);
    auto* overlay = root->addComponent<SceneLoading>();
    ui::Image* bg = backdrop(root, "bg");
    GameObject* content = uiChild(root, "content");
    rectOf(content)->stretchToParent();
    overlay->bg = bg->gameObject();
    overlay->content = content;
    overlay->loadingText = percentText(content);
    return root;
}

GameObject* makeToast() {
    GameObject* root = GameObject::createWith<RectTransform>("Toast");
    RectTransform* rt = rectOf(root);
    rt->setSizeDelta({910.f, 110.f});
    auto* back = root->addComponent<ui::Image>();
    back->color = Color(0.f, 0.f, 0.f, 0.75f);
    back->raycastTarget = false;
    root->addComponent<Toast>();

    GameObject* label = uiChild(root, "Text");
    rectOf(label)->setSizeDelta({900.f, 100.f});
    auto* text = label->addComponent<ui::Text>();
    text->fontSize = 44.f;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();
    text->raycastTarget = false;
    return root;
}

}  // namespace

void registerFrameworkPrefabs(Resources& resources) {
    resources.registerPrefab(AlphaLoading::kTemplate, makeAlphaLoading);
    resources.registerPrefab(SceneLoading::kTemplate, makeSceneLoading);
    resources.registerPrefab("Toast", makeToast);
    LoadingPort::set(std::make_shared<AlphaLoadingPort>());
}
