// NumberLineTests.cpp -- the per-tick log lines written into a kept buffer read exactly as the
// same head and number joined as text, for every kind of number the distances take.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "characters/CharacterSteps.h"

namespace test {
namespace {

TEST(NumberLine, ReadsAsTheHeadAndTheNumberTextForEveryKindOfNumber) {
    const float values[] = {0.0f,
                            5.0f,
                            2.25f,
                            0.1f,
                            -3.5f,
                            1.0f / 3.0f,
                            12345.678f,
                            1e-7f,
                            1e15f,
                            3e20f,
                            -0.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    characters::NumberLine line("distance =");
    for (float v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(std::string(line.Text(v)), "distance =" + characters::NumberText(v));
    }
    // A longer number after a shorter one leaves nothing of the earlier text behind, and back.
    EXPECT_EQ(std::string(line.Text(1.0f / 3.0f)),
              "distance =" + characters::NumberText(1.0f / 3.0f));
    EXPECT_EQ(std::string(line.Text(5.0f)), "distance =5");
    characters::NumberLine children("Distance==== ");
    EXPECT_EQ(std::string(children.Text(2.25f)), "Distance==== 2.25");
}

}  // namespace
}  // namespace test
