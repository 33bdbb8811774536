/*
 * Makes popups on demand from named templates and keeps one per type for reuse. Initialize fills
 * the template table; get then looks for a live popup of the type, calls build when there is none,
 * and runs the popup's own Initialize and any stored initializer before handing it out. Initialize
 * has to come before the first get, or the scene's templates are not found.
 */
#include "framework/popup/PopupWindowManager.h"

#include <exception>

#include "engine/io/Resources.h"
#include "framework/fit/UIHelper.h"

using namespace engine;

void PopupWindowManager::Initialize() {
    if (isInitialized) return;
    isInitialized = true;
    for (Template& t : popupWindowTemplateList) addTemplate(t);
    if (!templatesByName.count(kCommonPopup)) {
        Resources& resources = Resources::current();
        if (resources.hasPrefab(kCommonPopup))
            addTemplate({kCommonPopup, [&resources] { return resources.instantiate(kCommonPopup); }});
        else
            Log::warning("PopupWindowManager: no \"CommonPopupWindow\" template packaged");
    }
}

bool PopupWindowManager::addTemplate(Template t) {
    if (t.name.empty() || !t.make) {
        Log::error("PopupWindowManager: a popup template without a name or a maker is skipped");
        return false;
    }
    if (templatesByName.count(t.name)) {
        Log::error("PopupWindowManager: two popup templates are named \"" + t.name + "\"; the first is kept");
        return false;
    }
    // emplace passes references on and a pair builds its key before its value, so the name is
    // copied before t is moved from.
    templatesByName.emplace(t.name, std::move(t));
    return true;
}

// The pointer leads into windowsByType and holds only until that vector grows, so get reads it
// before calling build. A slot may outlive its popup; build then refills it, and the type keeps
// its place in the HideAll order.
Ref<BasePopupWindow>* PopupWindowManager::slotOf(std::type_index type) {
    for (auto& [t, popup] : windowsByType)
        if (t == type) return &popup;
    return nullptr;
}

BasePopupWindow* PopupWindowManager::build(std::type_index type, const std::string& name, Check isType) {
    auto it = templatesByName.find(name);
    if (it == templatesByName.end()) {
        Log::error("PopupWindowManager: no popup template named \"" + name + "\"");
        return nullptr;
    }
    Transform* parent = popupWindownParentTransform ? popupWindownParentTransform.get() : transform();
    GameObject* go = UIHelper::instantiateUnder(it->second.make, Vector3(0), Vector3(1), parent, true);
    if (!go) return nullptr;
    BasePopupWindow* popup = nullptr;
    for (BasePopupWindow* p : go->getComponents<BasePopupWindow>())
        if (isType(p)) popup = p;
    if (!popup) {
        Log::error("PopupWindowManager: the template \"" + name + "\" has no " + name + " component");
        destroy(go);
        return nullptr;
    }
    go->transform()->setLocalPosition(Vector3(0));
    go->setActive(false);
    if (Ref<BasePopupWindow>* slot = slotOf(type))
        *slot = popup;
    else
        windowsByType.emplace_back(type, popup);
    // A rebuilt popup has fresh buttons: they need binding again.
    initializedByType[type] = false;
    // type_index has no default constructor, so operator[] would not compile here.
    namesOfTypes_.insert_or_assign(name, type);
    return popup;
}

BasePopupWindow* PopupWindowManager::get(std::type_index type, const std::string& name, Check isType) {
    Ref<BasePopupWindow>* slot = slotOf(type);
    BasePopupWindow* popup = slot ? slot->get() : nullptr;
    if (!popup || popup->isDestroyRequested()) popup = build(type, name, isType);
    if (!popup) return nullptr;
    popup->transform()->setAsLastSibling();
    if (!initializedByType[type]) {
        // Set before Initialize runs, so a get for the same type from inside it returns the popup
        // instead of initialising it a second time.
        initializedByType[type] = true;
        popup->SetManager(this);
        popup->Initialize();
        auto init = initializersByType.find(type);
        if (init != initializersByType.end()) {
            // Taken out of the map before the call: it runs once, and it may set a new initializer
            // for the type without disturbing the one running. If it throws a std::exception, the
            // popup is still handed out.
            auto fn = std::move(init->second);
            initializersByType.erase(init);
            try {
                fn(popup);
            } catch (const std::exception& e) {
                Log::error("PopupWindowManager: the initializer of " + name + " failed: " + e.what());
            }
        }
    }
    popup->SetManager(this);
    return popup;
}

void PopupWindowManager::HideAll() {
    // Hiding may run close handlers that make popups; walk a copy.
    auto popups = windowsByType;
    for (auto& [type, popup] : popups)
        if (BasePopupWindow* p = popup.get(); p && !p->isDestroyRequested()) p->Hide(false);
}

BasePopupWindow* PopupWindowManager::findByName(const std::string& name) const {
    auto it = namesOfTypes_.find(name);
    if (it == namesOfTypes_.end()) return nullptr;
    for (const auto& [t, popup] : windowsByType)
        if (t == it->second) return popup.get();
    return nullptr;
}
