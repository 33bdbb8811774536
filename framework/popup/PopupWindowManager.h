#pragma once
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/world/TypeName.h"
#include "framework/base/GameBehaviour.h"
#include "framework/popup/BackPopupHolder.h"
#include "framework/popup/BasePopupWindow.h"

// One per scene: builds each kind of popup once, from the template named after its class (the
// class name without namespaces, "YesNoPopupWindow"), under one parent, and hands it out by type.
//
// Templates are factories registered by name, in the scene's list or with addTemplate. A second
// template of a name is logged and the first is kept. A missing template, or one whose object
// has no component of the asked class, is logged and Get answers none (the stray copy is
// destroyed). A popup whose object was destroyed is built and initialised again on the next Get.
// Without a "CommonPopupWindow" template the packaged one (the resources' template of that
// name) serves.
class PopupWindowManager : public GameBehaviour {
public:
    struct Template {
        std::string name;
        std::function<engine::GameObject*()> make;
    };
    static constexpr const char* kCommonPopup = "CommonPopupWindow";

    engine::Ref<BackPopupHolder> sceneController;
    engine::Ref<engine::Transform> popupWindownParentTransform;
    std::vector<Template> popupWindowTemplateList;
    std::map<std::string, Template> templatesByName;
    // In creation order, which is the order HideAll walks.
    std::vector<std::pair<std::type_index, engine::Ref<BasePopupWindow>>> windowsByType;
    std::map<std::type_index, std::function<void(BasePopupWindow*)>> initializersByType;
    std::map<std::type_index, bool> initializedByType;
    bool isInitialized = false;

    // Once per manager; the scene controller calls it when the scene starts.
    virtual void Initialize();
    // Adds a template after the scene is built; the first of a name stays.
    bool addTemplate(Template t);

    template <class T>
    T* Get();
    template <class T>
    void SetInitializer(std::function<void(T*)> initializer);
    // Hides every live popup made so far, open or not.
    void HideAll();
    BackPopupHolder* getSceneController() const { return sceneController.get(); }

    // The live popup built from the template of this name (none if not built yet).
    BasePopupWindow* findByName(const std::string& name) const;

private:
    using Check = bool (*)(BasePopupWindow*);
    BasePopupWindow* get(std::type_index type, const std::string& name, Check isType);
    BasePopupWindow* build(std::type_index type, const std::string& name, Check isType);
    engine::Ref<BasePopupWindow>* slotOf(std::type_index type);
    std::map<std::string, std::type_index> namesOfTypes_;
};

template <class T>
T* PopupWindowManager::Get() {
    static const std::string name = engine::shortTypeName(engine::typeName<T>());
    return static_cast<T*>(get(typeid(T), name, [](BasePopupWindow* p) { return dynamic_cast<T*>(p) != nullptr; }));
}

template <class T>
void PopupWindowManager::SetInitializer(std::function<void(T*)> initializer) {
    if (!initializer) return;
    initializersByType[typeid(T)] = [fn = std::move(initializer)](BasePopupWindow* p) { fn(static_cast<T*>(p)); };
}
