// LevelExpectationsMode2.cpp -- the props and task counts mode 2's reactions expect of its levels.
#include "level/LevelExpectations.h"

std::span<const LevelExpectation> Mode2Expectations() {
    static const std::vector<LevelExpectation> table = {};
    return table;
}
