// The six jewel colours differ in lightness as well as in hue and shape, so a board in greyscale
// (as the contact sheet's grey version shows it) still tells every colour from the others.
#include <cairo.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::string kRoot = GLEAMORA_GENERATED_CONTENT;

double toLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double toSrgb(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

struct Frame {
    int x = 0, y = 0, w = 0, h = 0;
};

Frame findFrame(const pugi::xml_document& doc, const std::string& name) {
    const pugi::xml_node frames = doc.child("plist").child("dict").child("dict");
    for (pugi::xml_node k = frames.child("key"); k; k = k.next_sibling("key")) {
        if (name != k.text().as_string()) continue;
        Frame f;
        const std::string rect = k.next_sibling("dict").child("string").text().as_string();
        std::sscanf(rect.c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y, &f.w, &f.h);
        return f;
    }
    return {};
}

// The mean grey level (0..255) of the frame's opaque pixels, as the grey contact sheet draws
// them: the luminance of linear RGB, back in sRGB.
double meanGrey(cairo_surface_t* atlas, const Frame& f) {
    const unsigned char* data = cairo_image_surface_get_data(atlas);
    const int stride = cairo_image_surface_get_stride(atlas);
    double sum = 0;
    int count = 0;
    for (int y = f.y; y < f.y + f.h; ++y)
        for (int x = f.x; x < f.x + f.w; ++x) {
            const uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            if ((p >> 24) < 250) continue;  // opaque pixels only: no shadow, no edge blend
            const double r = toLinear(((p >> 16) & 255) / 255.0), g = toLinear(((p >> 8) & 255) / 255.0),
                         b = toLinear((p & 255) / 255.0);
            sum += toSrgb(0.2126 * r + 0.7152 * g + 0.0722 * b) * 255;
            ++count;
        }
    return count ? sum / count : -1;
}

TEST(JewelLightness, SixColoursSpreadInGrey) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kRoot + "/images/plist/img_candy.plist").c_str()));
    cairo_surface_t* atlas = cairo_image_surface_create_from_png((kRoot + "/images/plist/img_candy.png").c_str());
    ASSERT_EQ(cairo_surface_status(atlas), CAIRO_STATUS_SUCCESS);
    const char* names[7] = {"", "red", "yellow", "blue", "green", "purple", "orange"};
    std::vector<std::pair<double, int>> greys;
    for (int colour = 1; colour <= 6; ++colour) {
        const std::string name = "images/plist/candy/candy_1_" + std::to_string(colour) + ".png";
        const Frame f = findFrame(doc, name);
        ASSERT_GT(f.w, 0) << name;
        const double grey = meanGrey(atlas, f);
        ASSERT_GE(grey, 0) << name << " has no opaque pixel";
        greys.emplace_back(grey, colour);
        std::printf("%-7s %5.1f\n", names[colour], grey);
    }
    cairo_surface_destroy(atlas);
    std::sort(greys.begin(), greys.end());
    // Neighbours in lightness are at least this far apart; the darkest and lightest far more.
    constexpr double kMinStep = 18;
    for (std::size_t i = 1; i < greys.size(); ++i)
        EXPECT_GE(greys[i].first - greys[i - 1].first, kMinStep)
            << names[greys[i - 1].second] << " " << greys[i - 1].first << " and " << names[greys[i].second] << " "
            << greys[i].first << " are too close in grey";
    EXPECT_GE(greys.back().first - greys.front().first, 5 * kMinStep);
}

}  // namespace
