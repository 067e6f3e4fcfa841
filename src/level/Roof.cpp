// Roof.cpp -- the roof steps aside for the views from above.
#include "level/Roof.h"

#include "platform/face/Game.h"

void Roof::Describe(ph::TypeBuilder<Roof>& t) {
    t.Field("hideAbove", &Roof::hideAbove);
}

void Roof::Update(float) {
    const ph::Camera* main = ph::Camera::Main();
    int shown = !main || main->gameObject()->Position().y <= hideAbove ? 1 : 0;
    if (shown == m_shown) return;
    m_shown = shown;
    ph::GameObject* go = gameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) go->GetChild(i)->SetActive(shown == 1);
}
