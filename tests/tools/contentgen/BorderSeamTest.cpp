// The border pieces join without a seam: wherever two pieces meet on the board, the pixels on
// either side of the join match (the straight pieces are uniform along their length, so a
// stretched piece shows the same edge).
#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const std::string kRoot = GLEAMORA_GENERATED_CONTENT;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class BorderSeam : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((kRoot + "/images/plist/img_tile.plist").c_str()));
        const pugi::xml_node frames = doc.child("plist").child("dict").child("dict");
        for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
            const std::string name = k.text().as_string();
            const std::string rect = k.next_sibling("dict").child("string").text().as_string();
            Rect r;
            ASSERT_EQ(std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h), 4) << name;
            const std::string prefix = "images/plist/tile/";
            _frames[name.substr(prefix.size(), name.size() - prefix.size() - 4)] = r;
        }
        _atlas = cairo_image_surface_create_from_png((kRoot + "/images/plist/img_tile.png").c_str());
        ASSERT_EQ(cairo_surface_status(_atlas), CAIRO_STATUS_SUCCESS);
    }
    static void TearDownTestSuite() {
        cairo_surface_destroy(_atlas);
        _atlas = nullptr;
    }

    // A run of pixels of a frame: column `index` (rows from..to) or row `index` (columns from..to);
    // a negative index counts from the far side.
    static std::vector<uint32_t> line(const std::string& frame, bool column, int index, int from, int to) {
        const Rect r = _frames.at(frame);
        const int limit = column ? r.w : r.h;
        if (index < 0)
            index += limit;
        const unsigned char* data = cairo_image_surface_get_data(_atlas);
        const int stride = cairo_image_surface_get_stride(_atlas);
        std::vector<uint32_t> px;
        for (int i = from; i < to; ++i) {
            const int x = r.x + (column ? index : i), y = r.y + (column ? i : index);
            px.push_back(reinterpret_cast<const uint32_t*>(data + y * stride)[x]);
        }
        return px;
    }

    static void expectSame(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const std::string& where) {
        ASSERT_EQ(a.size(), b.size()) << where;
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((a[i] >> shift) & 255) - int((b[i] >> shift) & 255)));
        EXPECT_LE(worst, 3) << where;
        // the join must cross the band, or the check would pass on empty pixels
        bool drawn = false;
        for (uint32_t p : a)
            drawn = drawn || (p >> 24) > 128;
        EXPECT_TRUE(drawn) << where << " crosses no border";
    }
    // `left`'s last column against `right`'s first, over rows from..to of each
    static void horizontal(const std::string& left, int lf, int lt, const std::string& right, int rf, int rt) {
        expectSame(line(left, true, -1, lf, lt), line(right, true, 0, rf, rt), left + " | " + right);
    }
    // `upper`'s last row against `lower`'s first, over columns from..to of each
    static void vertical(const std::string& upper, int uf, int ut, const std::string& lower, int lf, int lt) {
        expectSame(line(upper, false, -1, uf, ut), line(lower, false, 0, lf, lt), upper + " / " + lower);
    }

    static std::map<std::string, Rect> _frames;
    static cairo_surface_t* _atlas;
};

std::map<std::string, Rect> BorderSeam::_frames;
cairo_surface_t* BorderSeam::_atlas = nullptr;

TEST_F(BorderSeam, OuterCornersMeetTheStraightPieces) {
    horizontal("borders_7", 0, 40, "borders_8", 0, 40);
    horizontal("borders_8", 0, 40, "borders_9", 0, 40);
    horizontal("borders_1", 0, 40, "borders_2", 0, 40);
    horizontal("borders_2", 0, 40, "borders_3", 0, 40);
    vertical("borders_7", 0, 40, "borders_4", 0, 40);
    vertical("borders_4", 0, 40, "borders_1", 0, 40);
    vertical("borders_9", 0, 40, "borders_6", 0, 40);
    vertical("borders_6", 0, 40, "borders_3", 0, 40);
}

TEST_F(BorderSeam, InnerCornersMeetTheStraightPieces) {
    // an inner corner continues into the neighbouring cells' edges: the one beside it and the
    // stretched piece the corner's own node adds above or below it
    horizontal("borders_8", 0, 40, "interior_borders_7", 0, 40);
    vertical("borders_4", 0, 40, "interior_borders_7", 0, 40);
    horizontal("interior_borders_9", 0, 40, "borders_8", 0, 40);
    vertical("borders_6", 0, 40, "interior_borders_9", 0, 40);
    horizontal("interior_borders_3", 0, 40, "borders_2", 0, 40);
    vertical("interior_borders_3", 0, 40, "borders_6", 0, 40);
    horizontal("borders_2", 0, 40, "interior_borders_1", 0, 40);
    vertical("interior_borders_1", 0, 40, "borders_4", 0, 40);
}

TEST_F(BorderSeam, CrossCornersMeetBothCellsEdges) {
    // cross_border_1 spans 46 x 60 units up and left of the corner: its left side meets the
    // diagonal cell's lower edge, its top the diagonal cell's right edge, its right side this
    // cell's upper edge and its bottom this cell's left edge
    horizontal("borders_2", 0, 40, "cross_border_1", 0, 40);
    vertical("borders_6", 0, 40, "cross_border_1", 0, 40);
    horizontal("cross_border_1", 20, 60, "borders_8", 0, 40);
    vertical("cross_border_1", 6, 46, "borders_4", 0, 40);
    // and the mirror image on the right
    horizontal("cross_border_2", 0, 40, "borders_2", 0, 40);
    vertical("borders_4", 0, 40, "cross_border_2", 6, 46);
    horizontal("borders_8", 0, 40, "cross_border_2", 20, 60);
    vertical("cross_border_2", 0, 40, "borders_6", 0, 40);
}

}  // namespace
