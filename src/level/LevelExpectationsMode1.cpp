// LevelExpectationsMode1.cpp -- the props and task counts mode 1's reactions expect of its levels.
#include "level/LevelExpectations.h"

std::span<const LevelExpectation> Mode1Expectations() {
    static const std::vector<LevelExpectation> table = {};
    return table;
}
