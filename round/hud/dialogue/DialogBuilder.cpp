/*
 * Builds the story conversation box in code as a tree of UI objects and wires the parts into the
 * Dialog on its root. The root carries the canvas and a full-screen veil; the portraits and the
 * text panel hang under the safe area instead. The panel is the one graphic here that takes taps,
 * so the rest never competes with it for the touch. Speaker names are read from the roster on each
 * build, and the finished tree is handed back inactive.
 */
#include "round/hud/dialogue/DialogBuilder.h"

#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "framework/Palette.h"
#include "framework/fit/CanvasHelper.h"
#include "round/hud/dialogue/Dialog.h"
#include "round/stage/IStageIcons.h"

using namespace engine;

namespace {

// The cast is unchecked, so pass only objects created with a RectTransform, as uiChild and
// buildDialogBox do.
RectTransform* rectOf(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

Color ink(const char* hex) {
    const palette::Rgb c = palette::rgb(hex);
    return Color::rgb255(c.r, c.g, c.b);
}

// Both anchors are the same point, so the size is the child's own size and does not stretch with
// the parent; the position is the offset of the pivot from that point.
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
    // Without an icon the inner square gets a flat tint, darker than the frame behind it, so the
    // portrait still reads as a framed picture.
    if (!image->sprite) image->color = Color::rgb255(214, 196, 170);
    return frame;
}

// The names a player knows the speakers by: the dialogue texts name characters in lower case
// and the player as "player"; a missing roster leaves the keys as they are written.
std::map<std::string, std::string> speakerNames() {
    std::map<std::string, std::string> names;
    // With no running app or no resource service there is nothing to read from, and the empty map
    // leaves speakers shown as written.
    if (!App::current() || !App::current()->service<Resources>()) return names;
    auto text = Resources::current().loadText("art/roster", {".json"});
    auto doc = text ? json::parse(*text, "the character roster") : std::nullopt;
    if (!doc || !doc->contains("characters") || !(*doc)["characters"].is_array()) return names;
    for (const Json& c : (*doc)["characters"]) {
        const std::string name = json::getString(c, "name"), shown = json::getString(c, "displayName");
        // An entry lacking either name is skipped, so a speaker is never mapped to a blank tag.
        if (name.empty() || shown.empty()) continue;
        // Keys are lower case to match the dialogue texts; if two entries share a key, the later
        // one wins.
        names[unicode::toLower(name)] = shown;
        // The comparison uses the name as the roster spells it, before lower-casing, so the entry
        // must read exactly "hero" to supply the player's name.
        if (name == "hero") names["player"] = shown;
    }
    return names;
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
    // Taps pass over the veil, so touching outside the panel does not advance the conversation.
    veilImage->raycastTarget = false;

    // The veil covers the whole screen; the faces and the words keep to the safe area.
    GameObject* area = CanvasHelper::install(root);
    auto* dialog = root->addComponent<Dialog>();
    // Anchor and pivot share the same bottom corner, left here and right for the player, so each
    // portrait grows inwards from its own edge.
    dialog->opPlayer = portrait(area, DialogBoxNames::kOpPlayer, 0.f, {0.f, 0.f},
                                icons ? icons->opPlayerIcon(false) : nullptr);
    dialog->myPlayer = portrait(area, DialogBoxNames::kMyPlayer, 1.f, {1.f, 0.f},
                                icons ? icons->myPlayerIcon(false) : nullptr);
    // Moves each portrait 40 units in from its edge. The call replaces both coordinates, so the
    // height is given again: the panel ends at 120 + 500 = 620, and 640 leaves a gap of 20 above
    // it.
    rectOf(dialog->opPlayer.get())->setAnchoredPosition({40.f, 640.f});
    rectOf(dialog->myPlayer.get())->setAnchoredPosition({-40.f, 640.f});

    // Opaque, so the lanes under it do not show through the words.
    GameObject* panel = uiChild(area, DialogBoxNames::kPanel, {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 120.f}, {1000.f, 500.f});
    auto* panelImage = panel->addComponent<ui::Image>();
    panelImage->color = ink(palette::kDialogPanel);
    panelImage->raycastTarget = true;  // the box's collider: a tap here advances

    // Hangs from the panel's top left corner and covers 20 to 116 units below its top edge.
    GameObject* tag = uiChild(panel, DialogBoxNames::kSpeaker, {0.f, 1.f}, {0.f, 1.f}, {40.f, -20.f}, {440.f, 96.f});
    auto* tagImage = tag->addComponent<ui::Image>();
    tagImage->color = ink(palette::kSpeakerTag);
    tagImage->raycastTarget = false;
    GameObject* tagLabel = uiChild(tag, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, 0.f}, {400.f, 90.f});
    auto* name = tagLabel->addComponent<ui::Text>();
    name->fontSize = 48.f;
    name->color = Color::white();
    name->alignment = TextAnchor::MiddleCenter;
    name->raycastTarget = false;
    dialog->speakerText = name;
    dialog->speakerNames = speakerNames();

    // Centred 20 below the panel's middle, the 280-high text runs from 130 to 410 units below the
    // top edge. That clears the speaker tag ending at 116 and the hint, which starts at 412;
    // change one of the three and check the others.
    GameObject* label = uiChild(panel, DialogBoxNames::kText, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.f, -20.f}, {920.f, 280.f});
    auto* text = label->addComponent<ui::Text>();
    text->fontSize = 52.f;
    text->color = ink(palette::kDialogText);
    text->alignment = TextAnchor::UpperLeft;
    text->raycastTarget = false;
    dialog->dialogText = text;

    GameObject* hint = uiChild(panel, DialogBoxNames::kHint, {1.f, 0.f}, {1.f, 0.f}, {-36.f, 24.f}, {560.f, 64.f});
    auto* hintText = hint->addComponent<ui::Text>();
    hintText->text = std::string(DialogBoxTexts::kContinue) + " »";
    hintText->fontSize = 38.f;
    hintText->color = ink(palette::kDialogHint);
    hintText->alignment = TextAnchor::MiddleRight;
    hintText->raycastTarget = false;
    // Starts hidden because no line has been typed yet.
    hint->setActive(false);
    dialog->continueHint = hint;

    // Hiding the root hides the whole tree, and the round waits on this object's active state.
    root->setActive(false);
    return root;
}
