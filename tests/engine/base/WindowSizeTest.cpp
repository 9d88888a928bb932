// The desktop window's first size from the display's usable area, and the size and full screen it
// keeps between runs.
#include "engine/base/internal/WindowSize.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

const Size kDesign(768, 1356);

TEST(WindowSize, TheLargestDesignShapeInMostOfTheUsableHeight) {
    const struct {
        int width, height;
        int expectWidth, expectHeight;
    } cases[] = {
        {1920, 1053, 507, 895},    // 1080p under a panel: 85% of 1053 is 895
        {1920, 1080, 520, 918},    // 1080p with no panel
        {2560, 1400, 674, 1190},   // 1440p
        {3840, 2120, 1021, 1802},  // 4K: larger than the design itself
        {1366, 728, 350, 618},     // a small laptop: smaller than the old 384 x 678
        {400, 2000, 400, 706},     // a narrow display: the width decides
    };
    for (const auto& c : cases) {
        const std::optional<Size> size = windowSizeForDisplay(c.width, c.height, kDesign);
        ASSERT_TRUE(size) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(size->width, c.expectWidth) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(size->height, c.expectHeight) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(windowSizeForDisplay(0, 1080, kDesign));
    EXPECT_FALSE(windowSizeForDisplay(1920, -1, kDesign));
}

TEST(WindowSize, TheMemoryReadsBackWhatItWrote) {
    for (const WindowMemory& m : {WindowMemory{507, 895, false}, WindowMemory{1, 16384, true}}) {
        const std::optional<WindowMemory> back = readWindowMemory(windowMemoryText(m));
        ASSERT_TRUE(back) << windowMemoryText(m);
        EXPECT_EQ(back->width, m.width);
        EXPECT_EQ(back->height, m.height);
        EXPECT_EQ(back->fullscreen, m.fullscreen);
    }
    EXPECT_EQ(windowMemoryText({507, 895, true}), "507x895 fullscreen\n");
}

TEST(WindowSize, AMemoryThatIsNotOneIsIgnored) {
    for (const char* text : {"", "507x895", "507x895 maximised", "0x895 window", "507x16385 window",
                             "507 895 window", "507x895 window extra", "-5x895 window"})
        EXPECT_FALSE(readWindowMemory(text)) << '"' << text << '"';
}

}  // namespace
