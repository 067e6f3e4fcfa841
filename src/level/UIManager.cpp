// UIManager.cpp -- the in-level interface.
#include "level/UIManager.h"

void UIManager::Describe(ph::TypeBuilder<UIManager>& t) {
    t.Operation("OnWatchVideoSuccessful", &UIManager::OnWatchVideoSuccessful);
}

void UIManager::Awake() {
    if (!instance.Get()) instance = this;
}

void UIManager::OnWatchVideoSuccessful() {}
