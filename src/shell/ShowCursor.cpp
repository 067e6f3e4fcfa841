// ShowCursor.cpp -- showing and releasing the pointer.
#include "shell/ShowCursor.h"

#include "platform/face/Game.h"

void ShowCursor::Release() {
    ph::Cursor::SetVisible(true);
    ph::Cursor::SetLocked(false);
}
