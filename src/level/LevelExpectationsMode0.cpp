// LevelExpectationsMode0.cpp -- the props and task counts mode 0's reactions expect of its levels.
#include "level/LevelExpectations.h"

std::span<const LevelExpectation> Mode0Expectations() {
    static const std::vector<LevelExpectation> table = {};
    return table;
}
