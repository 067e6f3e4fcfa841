// UiTypes.h -- registers the user-interface component types by name.
#pragma once

namespace ph {
void RegisterUiTypes();
}
