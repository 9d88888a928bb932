// Messages to stderr, and messages shown once per key.
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

// Captures stderr to check that logOnce writes and returns true on a key's first use alone, and
// that log formats its arguments and ends the line.
TEST(Log, LogOnceWritesEachKeyOnlyTheFirstTime) {
    engine::resetLogOnceForTesting();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(engine::logOnce("frame:a.png", "missing frame \"%s\"", "a.png"));
    EXPECT_FALSE(engine::logOnce("frame:a.png", "missing frame \"%s\"", "a.png"));
    EXPECT_TRUE(engine::logOnce("frame:b.png", "missing frame \"%s\"", "b.png"));
    engine::log("level %d of %d", 3, 1500);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "missing frame \"a.png\"\nmissing frame \"b.png\"\nlevel 3 of 1500\n");
}

TEST(Log, LongMessagesAreWrittenWhole) {
    // Longer than a small fixed buffer would hold; the closing bar shows that the end of the text
    // arrived too.
    std::string longText(3000, 'x');
    testing::internal::CaptureStderr();
    engine::log("%s|", longText.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), longText + "|\n");
}

}  // namespace
