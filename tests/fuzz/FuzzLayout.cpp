// Fuzz target: a layout file parsed, built into its node tree (nested layouts included, from the
// same folder) and its timeline sampled.
#include "engine/base/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/layout/ActionTimeline.h"
#include "engine/layout/CSLoader.h"
#include "engine/layout/internal/LayoutFile.h"
#include "engine/scene/Node.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is the file "fuzz.csb" of a private folder, so CSLoader reads it as the game would.
    static const std::string folder = [] {
        static std::string dir = "/tmp/gleamora-fuzz-layout-" + std::to_string(::getpid());
        engine::FileUtils::createDirectories(dir);
        engine::FileUtils::getInstance().setContentRoots({dir});
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        });
        return dir;
    }();
    {
        std::ofstream out(folder + "/fuzz.csb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::layout::CSLoader::purgeCache();
    if (engine::Node* node = engine::layout::CSLoader::createNode("fuzz.csb")) {
        node->retain();
        if (engine::layout::ActionTimeline* timeline = engine::layout::CSLoader::createTimeline("fuzz.csb")) {
            node->runAction(timeline);
            for (int frame : {0, 1, 7, 30, 1000}) timeline->gotoFrameAndPause(frame);
            timeline->play("animation0", true);
            node->stopAllActions();
        }
        node->release();
    }
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
