// CharacterTypes.cpp -- the characters' reflected types and content checks.
#include "platform/content/Content.h"

void RegisterCharacterTypes() {}

void AddCharacterContentChecks(ph::Content&) {}
