// Analytics lines appended to the state folder.
#include "bridges/desktop/AnalyticsLog.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Platform.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

std::string AnalyticsLog::defaultPath() {
    const std::string folder = engine::platform::userStateFolder();
    return folder.empty() ? std::string() : folder + "events.jsonl";
}

bool AnalyticsLog::append(int level, int code, std::int64_t time) {
    if (_path.empty()) {
        engine::logOnce("analytics:nowhere", "desktop host: no $XDG_STATE_HOME or $HOME: level events are not kept");
        return false;
    }
    const char* event = code == 0 ? "start" : code == 1 ? "win" : code == 2 ? "loss" : "other";
    std::error_code error;
    const fs::path folder = fs::path(_path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, error);
    engine::FileUtils::letWritesFailPastSizeLimit();
    std::ofstream out(_path, std::ios::app | std::ios::binary);
    if (out) {
        out << "{\"time\":" << time << ",\"level\":" << level << ",\"event\":\"" << event << "\",\"code\":" << code
            << "}\n";
        out.flush();
    }
    if (!out) {
        engine::logOnce("analytics:" + _path, "desktop host: cannot append level events to %s%s%s", _path.c_str(),
                        error ? ": " : "", error ? error.message().c_str() : "");
        return false;
    }
    return true;
}
