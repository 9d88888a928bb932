// The manifest: one line per file and per frame that the generator writes.
#include "tools/contentgen/Manifest.h"

#include "tools/contentgen/Fonts.h"
#include "tools/contentgen/Frames.h"
#include "tools/contentgen/Layouts.h"
#include "tools/contentgen/Sounds.h"

#include <filesystem>
#include <sstream>

namespace contentgen {

namespace {

// Walks the generator's own tables in a fixed order (sheets with their frames, images, fonts,
// layouts and particles, sounds) and appends lines to one string. The texture of a sheet or font
// is not looked up but derived by swapping the extension, so "a/b.plist" gives "a/b.png", with
// forward slashes on every platform.
std::string beside(const std::string& path, const std::string& ext) {
    std::filesystem::path p(path);
    p.replace_extension(ext);
    return p.generic_string();
}

}  // namespace

std::string manifest() {
    std::ostringstream o;
    for (const Sheet& s : allSheets()) {
        o << "sheet " << s.plist << " " << beside(s.plist, ".png") << "\n";
        for (const Frame& f : s.frames) {
            o << "frame " << s.plist << " " << f.name << "\n";
            // An alias gets a line of the same form as the frame's own name, so a reader can't
            // tell them apart.
            for (const std::string& a : f.aliases)
                o << "frame " << s.plist << " " << a << "\n";
        }
    }
    for (const LooseImage& i : looseImages())
        o << "image " << i.path << "\n";
    for (const FontFace& f : fontTable())
        o << "font " << f.path << " " << beside(f.path, ".png") << "\n";
    // Layouts and particles come in one list, so the ending decides the word. The size test keeps
    // size() - 6 from wrapping round on short paths.
    for (const TextFile& f : effectFiles())
        o << (f.path.size() > 6 && f.path.compare(f.path.size() - 6, 6, ".plist") == 0 ? "particle " : "layout ") << f.path << "\n";
    for (const std::string& s : soundFiles())
        o << "sound " << s << "\n";
    return o.str();
}

}  // namespace contentgen
