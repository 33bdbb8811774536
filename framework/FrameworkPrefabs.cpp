#include "framework/FrameworkPrefabs.h"

#include <memory>

#include "engine/gfx/PictureCache.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/Palette.h"
#include "framework/fit/CanvasHelper.h"
#include "framework/loading/AlphaLoading.h"
#include "framework/loading/AlphaLoadingPort.h"
#include "framework/loading/LoadingPort.h"
#include "framework/loading/SceneLoading.h"
#include "framework/toast/Toast.h"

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

// The title's picture by name when the build has it (none on a bare machine: the flat backdrop stays).
std::shared_ptr<Sprite> titleArt(const std::string& name, PictureCache::Decode decode) {
    PictureCache* pictures = PictureCache::current();
    return pictures ? pictures->screenSprite("art/title/" + name, decode) : nullptr;
}

// The overlay's art fades with its backdrop: the group under it follows the backdrop's alpha.
class FollowBackdropAlpha : public Component {
public:
    Ref<ui::Image> backdrop;
    Ref<ui::CanvasGroup> group;
    void lateUpdate() override {
        if (backdrop && group) group->alpha = backdrop->color.a;
    }
};

// What a player sees while loading: the boot screen's evening backdrop, the logo and a line
// saying what is happening, with the percent under it.
constexpr const char* kLoadingLine = "Đang tải…";

void addLoadingArt(GameObject* parent, ui::Image* backdrop, ui::Text* percent, PictureCache::Decode decode) {
    if (auto art = titleArt("boot", decode)) {
        backdrop->sprite = art;
        backdrop->color = Color(1.f, 1.f, 1.f, backdrop->color.a);
    }
    GameObject* group = uiChild(parent, "LoadingArt");
    rectOf(group)->stretchToParent();
    auto* fade = group->addComponent<ui::CanvasGroup>();
    fade->blocksRaycasts = false;
    auto* follow = group->addComponent<FollowBackdropAlpha>();
    follow->backdrop = backdrop;
    follow->group = fade;
    follow->lateUpdate();

    GameObject* logo = uiChild(group, "Logo");
    rectOf(logo)->setSizeDelta({900.f, 420.f});
    rectOf(logo)->setAnchoredPosition({0.f, 380.f});  // where the title has it, so a fade from it does not jump
    auto* logoImage = logo->addComponent<ui::Image>();
    logoImage->sprite = titleArt("logo", decode);
    logoImage->color = logoImage->sprite ? Color::white() : Color(0, 0, 0, 0);
    logoImage->preserveAspect = true;
    logoImage->raycastTarget = false;

    GameObject* line = uiChild(group, "LoadingLine");
    rectOf(line)->setSizeDelta({900.f, 100.f});
    rectOf(line)->setAnchoredPosition({0.f, -600.f});  // under the backdrop's string of lights
    auto* text = line->addComponent<ui::Text>();
    text->text = kLoadingLine;
    text->fontSize = 56.f;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();
    text->raycastTarget = false;

    percent->transform()->setParent(group->transform(), false);
    rectOf(percent->gameObject())->setAnchoredPosition({0.f, -700.f});
}

GameObject* makeAlphaLoading() {
    GameObject* root = overlayRoot(AlphaLoading::kTemplate, kAlphaLoadingSortingOrder);
    auto* overlay = root->addComponent<AlphaLoading>();
    ui::Image* bg = backdrop(root, "bg");
    bg->color.a = 0.f;
    overlay->bg = bg;
    // The backdrop hides the whole screen; the words and the logo keep to the safe area.
    GameObject* area = CanvasHelper::install(root);
    overlay->loadingText = percentText(area);
    addLoadingArt(area, bg, overlay->loadingText.get(), PictureCache::Decode::Now);
    return root;
}

GameObject* makeSceneLoading() {
    GameObject* root = overlayRoot(SceneLoading::kTemplate, kSceneLoadingSortingOrder);
    auto* overlay = root->addComponent<SceneLoading>();
    ui::Image* bg = backdrop(root, "bg");
    GameObject* content = uiChild(CanvasHelper::install(root), "content");
    rectOf(content)->stretchToParent();
    overlay->bg = bg->gameObject();
    overlay->content = content;
    overlay->loadingText = percentText(content);
    // Most scenes never show it: its pictures (2.4 MiB decoded) wait for its first frame.
    addLoadingArt(content, bg, overlay->loadingText.get(), PictureCache::Decode::WhenDrawn);
    // Made hidden: a scene that only ends it when it starts (nothing loading) shows nothing, not
    // a "100%" for the moment the overlay takes to hide itself.
    bg->gameObject()->setActive(false);
    content->setActive(false);
    return root;
}

GameObject* makeToast() {
    GameObject* root = GameObject::createWith<RectTransform>("Toast");
    RectTransform* rt = rectOf(root);
    rt->setSizeDelta({910.f, 110.f});
    // Pivoted at its bottom: a message of two or three lines grows up, away from the banner.
    rt->setPivot({0.5f, 0.f});
    auto* back = root->addComponent<ui::Image>();
    back->color = Color(0.f, 0.f, 0.f, palette::kToastPlateAlpha);
    back->raycastTarget = false;
    root->addComponent<Toast>();

    GameObject* label = uiChild(root, "Text");
    rectOf(label)->setSizeDelta({900.f, 100.f});
    rectOf(label)->setAnchoredPosition({0.f, 0.f});  // on the plate's centre, not its pivot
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
