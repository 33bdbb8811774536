/*
 * Builds the story dialogue box in code as a canvas of its own and answers it hidden. The root
 * carries the canvas and the Dialog component; under it come a veil, two framed portraits and the
 * text panel. The parts are handed to Dialog as they are made, so its fields are filled before
 * anyone can show the box. Only the panel takes touches; the veil, portraits and text let them
 * through.
 */
#include "round/hud/DialogBuilder.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "round/hud/Dialog.h"
#include "round/stage/IStageIcons.h"

using namespace engine;

namespace {

RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// Both anchors are the same point, so the size stays fixed whatever the parent's size, and the
// position is the offset of the pivot from that point.
GameObject* uiChild(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pivot, Vector2 position,
                    Vector2 size) {
    GameObject* go = GameObject::createWith<RectTransform>(name);
    go->transform()->setParent(parent->transform(), false);
    RectTransform* rt = rectOf(go);
    rt->setAnchors(anchor, anchor);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return go;
}

// A framed portrait; the frame stays when the stage has no icon for the speaker.
GameObject* portrait(GameObject* root, const std::string& name, float x, Vector2 pivot,
                     std::shared_ptr<Sprite> icon) {
    GameObject* frame = uiChild(root, name, {x, 0.f}, pivot, {0.f, 640.f}, {320.f, 320.f});
    auto* back = frame->addComponent<ui::Image>();
    back->color = Color::rgb255(255, 244, 222);
    back->raycastTarget = false;
    GameObject* face = uiChild(frame, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {290.f, 290.f});
    auto* image = face->addComponent<ui::Image>();
    image->sprite = std::move(icon);
    image->preserveAspect = true;
    image->raycastTarget = false;
    if (!image->sprite) image->color = Color::rgb255(214, 196, 170);
    return frame;
}

}  // namespace

GameObject* buildDialogBox(const IStageIcons* icons, int sortingOrder) {
    GameObject* root = GameObject::createWith<RectTransform>(DialogBoxNames::kRoot);
    root->addComponent<ui::CanvasScaler>();
    root->addComponent<ui::Canvas>()->sortingOrder = sortingOrder;

    // A light veil keeps the stage visible but tells the player the round has not begun.
    GameObject* veil = GameObject::createWith<RectTransform>("Veil");
    veil->transform()->setParent(root->transform(), false);
    rectOf(veil)->stretchToParent();
    auto* veilImage = veil->addComponent<ui::Image>();
    veilImage->color = Color(0.f, 0.f, 0.f, 0.25f);
    veilImage->raycastTarget = false;

    auto* dialog = root->addComponent<Dialog>();
    // The false asks for the face of a character that is not losing, the same flag HealthBar
    // passes.
    dialog->opPlayer = portrait(root, DialogBoxNames::kOpPlayer, 0.f, {0.f, 0.f},
                                icons ? icons->opPlayerIcon(false) : nullptr);
    dialog->myPlayer = portrait(root, DialogBoxNames::kMyPlayer, 1.f, {1.f, 0.f},
                                icons ? icons->myPlayerIcon(false) : nullptr);
    // The pivot sits on the same side as the anchor, so 40 is the gap between each portrait and
    // its screen edge. The panel's top is at 120 + 500 = 620, which leaves 20 below the portraits
    // at 640.
    rectOf(dialog->opPlayer.get())->setAnchoredPosition({40.f, 640.f});
    rectOf(dialog->myPlayer.get())->setAnchoredPosition({-40.f, 640.f});

    GameObject* panel = uiChild(root, DialogBoxNames::kPanel, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 120.f}, {1000.f, 500.f});
    auto* panelImage = panel->addComponent<ui::Image>();
    panelImage->color = Color::rgb255(255, 250, 240, 240);
    panelImage->raycastTarget = true;  // the box's collider: a tap here advances

    GameObject* label = uiChild(panel, DialogBoxNames::kText, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {920.f, 420.f});
    auto* text = label->addComponent<ui::Text>();
    text->fontSize = 52.f;
    text->color = Color::rgb255(60, 40, 30);
    text->alignment = TextAnchor::UpperLeft;
    text->raycastTarget = false;
    dialog->dialogText = text;

    root->setActive(false);
    return root;
}
