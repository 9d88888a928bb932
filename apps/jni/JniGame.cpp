// The headless game of the Java host and the hand-over of rewarded-video results to its frames.
#include "apps/jni/JniGame.h"

#include "bridges/jni/JniHost.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/UserDefault.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Director.h"
#include "game/board/LevelManager.h"
#include "game/common/Math.h"
#include "game/pieces/SpawnManager.h"
#include "game/progress/GameData.h"
#include "game/progress/NuboBridge.h"
#include "game/scenes/AppDelegate.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace jnihost {

namespace {

constexpr float kFrameTime = 1.0f / 60;

struct Result {
    bool completed;
    int tag;
};

JniHost g_host;
std::unique_ptr<AppDelegate> g_app;
std::atomic<bool> g_running{false};
std::atomic<std::thread::id> g_frameThread{};

// Results reported off the frame loop, held under their own lock only while they are moved.
std::mutex g_pendingLock;
std::vector<Result> g_pending;

// The host may call the natives from any thread, but the game runs on one at a time: each start,
// step and stop holds this lock for its whole call, so a second caller waits for the first.
std::mutex g_callLock;
// Set while this thread is inside one of those calls: a host method that calls back in (a native
// called from within a frame) would wait on itself, and is refused instead.
thread_local bool t_inCall = false;

class OneCallerAtATime {
public:
    explicit OneCallerAtATime(const char* native) : _refused(t_inCall) {
        if (_refused) {
            engine::log("gleamora: %s was called from inside a call of the library (a host method calling back); "
                        "refused",
                        native);
            return;
        }
        g_callLock.lock();
        t_inCall = true;
    }
    ~OneCallerAtATime() {
        if (_refused) return;
        t_inCall = false;
        g_callLock.unlock();
    }
    OneCallerAtATime(const OneCallerAtATime&) = delete;
    OneCallerAtATime& operator=(const OneCallerAtATime&) = delete;
    bool refused() const { return _refused; }

private:
    bool _refused;
};

std::vector<Result> takePending() {
    std::lock_guard<std::mutex> lock(g_pendingLock);
    return std::exchange(g_pending, {});
}

/// Reports waiting for a frame: far more than any frame will pay, and a bound on what a host that
/// reports without end can pile up while nothing steps.
constexpr std::size_t kMaxPending = 1024;

/// Leaves the scene and drops the services and the save, after a stop or a launch that failed.
void shutDown() {
    g_running = false;
    engine::Director::getInstance()->reset();
    g_app.reset();
    NuboBridge::_storeVideoReward = nullptr;
    NuboBridge::_moveVideoReward = nullptr;
    NuboBridge::setHost(nullptr);
    SpawnManager::destroyInstance();
    LevelManager::destroyInstance();
    GameData::destroyInstance();
    engine::UserDefault::destroyInstance();
    takePending();
}

}  // namespace

bool startGame(const StartOptions& options) {
    OneCallerAtATime call("nativeStart");
    if (call.refused()) return false;
    if (g_running) {
        engine::log("gleamora: the game is already running; stop it before starting it again");
        return false;
    }
    takePending();  // results of an earlier run have nobody to pay them
    g_frameThread = std::this_thread::get_id();
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!options.contentRoots.empty())
        files.setSearchPaths(options.contentRoots);
    else
        files.setSearchPaths({GLEAMORA_AUTHORED_CONTENT, GLEAMORA_GENERATED_CONTENT});
    engine::UserDefault::open(options.savePath.empty() ? engine::platform::defaultSavePath() : options.savePath);
    Math::seed(options.seed);
    NuboBridge::setHost(&g_host);

    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->setRenderer(nullptr);
    // The game's own launch: its services, its sheets, the banner hidden, the start scene.
    g_app = std::make_unique<AppDelegate>();
    const bool launched = g_app->applicationDidFinishLaunching();
    // A game without levels would show its start scene and a map that leads nowhere.
    if (!launched || LevelManager::getInstance()->getLevelCount() == 0) {
        engine::log(launched ? "gleamora: no level could be read from \"level/levels.json\" in the content folders; "
                               "the game is not started"
                             : "gleamora: the game did not launch");
        shutDown();
        return false;
    }
    g_running = true;
    return true;
}

void stepGame(int frames) {
    OneCallerAtATime call("nativeStep");
    if (call.refused() || !g_running) return;
    g_frameThread = std::this_thread::get_id();
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < frames && g_running; ++i) {
        for (const Result& r : takePending()) NuboBridge::rewardedVideoOnRedward(r.completed, r.tag);
        director->stepFrame(kFrameTime);
    }
}

void stopGame() {
    OneCallerAtATime call("nativeStop");
    if (call.refused() || !g_running) return;
    shutDown();
}

bool isGameRunning() { return g_running; }

std::size_t pendingReportCount() {
    std::lock_guard<std::mutex> lock(g_pendingLock);
    return g_pending.size();
}

bool onFrameLoop() { return std::this_thread::get_id() == g_frameThread.load(); }

void reportRewardedVideo(bool completed, int tag) {
    // Inside a frame of this thread (a host paying from within a bridge call) the game is ours.
    if (t_inCall) {
        if (g_running) NuboBridge::rewardedVideoOnRedward(completed, tag);
        return;
    }
    if (onFrameLoop()) {
        // Between frames on the frame loop: paid at once, unless another thread has meanwhile
        // become the frame loop, whose next frame pays it.
        OneCallerAtATime call("rewardedVideoOnRedward");
        if (g_running && onFrameLoop()) {
            NuboBridge::rewardedVideoOnRedward(completed, tag);
            return;
        }
    }
    if (!g_running) {
        engine::logOnce("jni:report-stopped", "gleamora: a rewarded video was reported while the game is not running; "
                                             "such reports are dropped");
        return;
    }
    std::lock_guard<std::mutex> lock(g_pendingLock);
    if (g_pending.size() >= kMaxPending) {
        engine::logOnce("jni:report-flood",
                        "gleamora: more than %zu rewarded-video reports wait for a frame; further ones are dropped",
                        kMaxPending);
        return;
    }
    g_pending.push_back({completed, tag});
}

}  // namespace jnihost
