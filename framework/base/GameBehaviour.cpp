/*
 * Looks up the object and its transforms on first read and answers from the stored pointers
 * afterwards. The rect transform is cast from CachedTransform, so reading it fills both.
 */
#include "framework/base/GameBehaviour.h"

#include "engine/ui/RectTransform.h"

engine::GameObject* GameBehaviour::CachedObject() {
    if (!cachedObject) cachedObject = gameObject();
    return cachedObject;
}

engine::Transform* GameBehaviour::CachedTransform() {
    if (!cachedTransform) cachedTransform = transform();
    return cachedTransform;
}

engine::RectTransform* GameBehaviour::CachedRectTransform() {
    if (!cachedRectTransform) cachedRectTransform = dynamic_cast<engine::RectTransform*>(CachedTransform());
    return cachedRectTransform;
}
