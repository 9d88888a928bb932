// Every frame of every generated sheet is surrounded by its own edge pixels, so a renderer that
// filters across a frame's edge (an accelerated window at a scale between whole pixels) finds the
// frame there: the map's segments join without a seam, whatever the scale or the scroll.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string kRoot = GLEAMORA_GENERATED_CONTENT;

uint32_t pixel(cairo_surface_t* atlas, int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(atlas);
    return reinterpret_cast<const uint32_t*>(data + y * cairo_image_surface_get_stride(atlas))[x];
}

TEST(SheetEdge, EveryFrameIsSurroundedByItsOwnEdge) {
    int sheets = 0, mapSegments = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kRoot + "/images/plist")) {
        if (entry.path().extension() != ".plist") continue;
        const std::string png = entry.path().parent_path() / (entry.path().stem().string() + ".png");
        if (!std::filesystem::exists(png)) continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++sheets;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(entry.path().c_str()));
        cairo_surface_t* atlas = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(atlas), CAIRO_STATUS_SUCCESS);
        const int width = cairo_image_surface_get_width(atlas), height = cairo_image_surface_get_height(atlas);
        const pugi::xml_node frames = doc.child("plist").child("dict").child("dict");
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
            const std::string name = k.text().as_string();
            int x = 0, y = 0, w = 0, h = 0, tx = 0, ty = 0, tw = 0, th = 0, sw = 0, sh = 0;
            std::string texts[5];
            int n = 0;
            for (pugi::xml_node v = k.next_sibling("dict").child("string"); v && n < 5; v = v.next_sibling("string"))
                texts[n++] = v.text().as_string();
            ASSERT_EQ(n, 4) << name;  // frame, offset, sourceColorRect, sourceSize
            ASSERT_EQ(std::sscanf(texts[0].c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4) << name;
            ASSERT_EQ(std::sscanf(texts[2].c_str(), "{{%d,%d},{%d,%d}}", &tx, &ty, &tw, &th), 4) << name;
            ASSERT_EQ(std::sscanf(texts[3].c_str(), "{%d,%d}", &sw, &sh), 2) << name;
            if (name.find("map_segment") != std::string::npos) ++mapSegments;
            // The pixel just outside each edge pixel is that edge pixel, on the sides where the
            // frame is its whole image; where it was trimmed, outside is what the image had there:
            // nothing.
            const bool cutTop = ty > 0, cutBottom = ty + th < sh, cutLeft = tx > 0, cutRight = tx + tw < sw;
            auto outside = [&](int ox, int oy, int ex, int ey, bool cut) {
                const uint32_t out = pixel(atlas, ox, oy);
                return cut ? (out >> 24) != 0 : out != pixel(atlas, ex, ey);
            };
            long wrong = 0;
            for (int i = 0; i < w; ++i) {
                if (y > 0) wrong += outside(x + i, y - 1, x + i, y, cutTop);
                if (y + h < height) wrong += outside(x + i, y + h, x + i, y + h - 1, cutBottom);
            }
            for (int i = 0; i < h; ++i) {
                if (x > 0) wrong += outside(x - 1, y + i, x, y + i, cutLeft);
                if (x + w < width) wrong += outside(x + w, y + i, x + w - 1, y + i, cutRight);
            }
            EXPECT_EQ(wrong, 0) << name;
        }
        cairo_surface_destroy(atlas);
    }
    EXPECT_GT(sheets, 5);
    EXPECT_GT(mapSegments, 0);
}

}  // namespace
