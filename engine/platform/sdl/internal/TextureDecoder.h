// Decodes textures' pixels on a few worker threads, one fewer than the processors the process may
// run on (at least one; none in a page without threads, where the frames decode all), so the main
// thread keeps a processor of its own. Textures something has
// asked for (a sprite made from the sheet, a font) go first; the rest wait until `openAll`, so on
// a small machine the first frame does not wait behind art it does not draw. A frame that needs
// pixels still queued decodes them itself, and helps with the others it may need while a worker
// finishes the one it waits for.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

struct SDL_Surface;

namespace engine {

class Texture;

class TextureDecoder {
public:
    /// Surfaces are made in `format` (an SDL pixel format; 0 leaves the decoder's own).
    explicit TextureDecoder(uint32_t format);
    ~TextureDecoder();
    TextureDecoder(const TextureDecoder&) = delete;
    TextureDecoder& operator=(const TextureDecoder&) = delete;

    /// Queues `texture` (kept alive until its pixels are taken); `wanted` puts it among the
    /// textures decoded before `openAll`.
    void add(Texture* texture, bool wanted);
    /// Moves a queued texture among the wanted ones.
    void want(uint64_t id);
    /// Lets the textures nobody asked for be decoded too.
    void openAll();
    bool has(uint64_t id) const;
    bool empty() const;

    /// The pixels of `id`, waiting for them or decoding them here (nullptr when they do not
    /// decode; then `why` says why). The caller owns the surface.
    SDL_Surface* take(uint64_t id, std::string& why);
    /// The surfaces finished so far, with their texture ids and, for failures, the reason.
    struct Done {
        uint64_t id;
        SDL_Surface* surface;
        std::string path, why;
    };
    std::vector<Done> takeFinished();

    /// Decodes one texture's pixels on the calling thread.
    static SDL_Surface* decode(const Texture& texture, uint32_t format, std::string& why);

private:
    struct Job {
        Texture* texture = nullptr;
        bool wanted = false;
        enum State { Queued, Running, Finished } state = Queued;
        SDL_Surface* surface = nullptr;
        std::string why;
    };
    void work();
    /// The next job a thread may start (wanted ones first, in the order asked), or 0.
    uint64_t nextJob() const;
    void run(std::unique_lock<std::mutex>& lock, uint64_t id);
    void release(Job& job);

    uint32_t _format;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::unordered_map<uint64_t, Job> _jobs;
    std::deque<uint64_t> _wanted, _later;  ///< queued ids, in the order they go
    bool _open = false, _stopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace engine
