// TextureDecoder: the queue, the workers, the frame's share of the work, the decode itself.
#include "engine/platform/sdl/internal/TextureDecoder.h"

#include "engine/platform/sdl/internal/ImageLibrary.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/Texture.h"

#include <SDL.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// A page without cross-origin isolation has no threads: every texture is decoded by the frame
// that needs it.
int workers() { return 0; }
#else
// The processors this process may run on (taskset, cgroups' cpusets), not the machine's.
int usableProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may answer 0 when it cannot tell, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

// One fewer than the processors, so the main thread keeps one; at least one.
int workers() { return std::min(8, std::max(1, usableProcessors() - 1)); }
#endif

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    // A failed seek and a failed ftell both leave -1 here, so the one test of size below covers
    // both.
    const long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size));
        // An empty file counts as read (0 of 0 bytes); it is the decoding that then fails on it.
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// The sheets' own kind of PNG straight into a surface of the texture format, when that format
// is one of the two byte orders the fast decoder writes; nullptr leaves it to SDL_image.
SDL_Surface* decodeFast(const std::vector<uint8_t>& bytes, uint32_t format, std::string& why, bool& tried) {
    // tried separates the two kinds of nullptr: false means the picture was not attempted and
    // SDL_image may have it, true means decoding it failed and why is final.
    tried = false;
    int w = 0, h = 0;
    if (!PngDecoder::accepts(bytes.data(), bytes.size(), w, h)) return nullptr;
    const bool bgra = format == SDL_PIXELFORMAT_BGRA32;
    // Any format other than BGRA32 is made as RGBA32 here; decode() converts the result afterwards
    // if that is not what was asked.
    const uint32_t made = bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, made);
    if (!surface) return nullptr;
    tried = true;
    if (!PngDecoder::decode(bytes.data(), bytes.size(), static_cast<uint8_t*>(surface->pixels), surface->pitch,
                            bgra ? PngDecoder::Order::BGRA : PngDecoder::Order::RGBA, &why)) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace

SDL_Surface* TextureDecoder::decode(const Texture& texture, uint32_t format, std::string& why) {
    std::vector<uint8_t> file;
    const std::vector<uint8_t>* bytes = &texture.getEncodedData();
    if (bytes->empty()) {
        if (!readWholeFile(texture.getPath(), file)) {
            why = "cannot be read";
            return nullptr;
        }
        bytes = &file;
    }
    bool tried = false;
    SDL_Surface* image = decodeFast(*bytes, format, why, tried);
    if (!image && !tried) {
        // Only now is SDL_image loaded: the sheets' own PNGs never need it.
        if (const ImageFunctions* img = ImageLibrary::get()) {
            // The 1 has SDL_image close the stream itself. The stream only points into bytes,
            // which outlives the call.
            image = img->Load_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
            if (!image) why = SDL_GetError();
        } else {
            why = imageLibraryMissing();
        }
    }
    if (image && format != SDL_PIXELFORMAT_UNKNOWN && image->format->format != format) {
        // When the conversion fails the picture is still returned, in the format it was decoded
        // in.
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(image, format, 0)) {
            SDL_FreeSurface(image);
            image = converted;
        }
    }
    return image;
}

TextureDecoder::TextureDecoder(uint32_t format) : _format(format) {
    for (int i = 0, count = workers(); i < count; ++i) _workers.emplace_back([this] { work(); });
}

TextureDecoder::~TextureDecoder() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock, so that a worker cannot test the flag, miss the notification and
        // then sleep through the joins.
        _stopping = true;
    }
    _changed.notify_all();
    // A worker in the middle of a picture finishes it first, while queued ones are dropped. Only
    // after the joins may the jobs be walked without the lock.
    for (std::thread& worker : _workers) worker.join();
    for (auto& [id, job] : _jobs) {
        if (job.surface) SDL_FreeSurface(job.surface);
        release(job);
    }
}

// Gives back the reference add() took. The surface is left alone: it goes to whoever takes it, or
// is freed by the destructor.
void TextureDecoder::release(Job& job) {
    if (job.texture) job.texture->release();
    job.texture = nullptr;
}

void TextureDecoder::add(Texture* texture, bool wanted) {
    if (!texture) return;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // A second add of the same id changes nothing, not even from later to wanted; want() does
        // that.
        if (_jobs.count(texture->getId())) return;
        texture->retain();
        Job& job = _jobs[texture->getId()];
        job.texture = texture;
        job.wanted = wanted;
        (wanted ? _wanted : _later).push_back(texture->getId());
    }
    _changed.notify_one();
}

void TextureDecoder::want(uint64_t id) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _jobs.find(id);
        if (it == _jobs.end() || it->second.wanted) return;
        // The flag and the queue change together under one lock, because run() uses the flag to
        // find the queue holding the id. A job already running needs only the flag.
        it->second.wanted = true;
        if (it->second.state != Job::Queued) return;
        _later.erase(std::find(_later.begin(), _later.end(), id));
        _wanted.push_back(id);
    }
    _changed.notify_one();
}

void TextureDecoder::openAll() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_open) return;
        _open = true;
    }
    _changed.notify_all();
}

bool TextureDecoder::has(uint64_t id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _jobs.count(id) > 0;
}

bool TextureDecoder::empty() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _jobs.empty();
}

// Call with the mutex held. It only looks, run() takes the id off its queue; 0 means nothing may
// start, so no texture may have that id.
uint64_t TextureDecoder::nextJob() const {
    if (!_wanted.empty()) return _wanted.front();
    if (_open && !_later.empty()) return _later.front();
    return 0;
}

// Entered and left with the lock held, but released during the decode so other threads can queue,
// take and decode. Leaving the queue and becoming Running before the unlock keeps a second thread
// from starting the same job.
void TextureDecoder::run(std::unique_lock<std::mutex>& lock, uint64_t id) {
    Job& job = _jobs.at(id);  // a job is erased only by the main thread once it is finished
    std::deque<uint64_t>& queue = job.wanted ? _wanted : _later;
    queue.erase(std::find(queue.begin(), queue.end(), id));
    job.state = Job::Running;
    const Texture* texture = job.texture;
    lock.unlock();
    std::string why;
    SDL_Surface* surface = decode(*texture, _format, why);
    lock.lock();
    Job& done = _jobs.at(id);
    done.surface = surface;
    done.why = std::move(why);
    done.state = Job::Finished;
    // Workers and take() sleep on the same condition, so waking just one could miss the thread
    // waiting for this picture.
    _changed.notify_all();
}

void TextureDecoder::work() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || nextJob() != 0; });
        if (_stopping) return;
        // The lock has been held since the wait's test, so this finds the same non-zero id.
        run(lock, nextJob());
    }
}

SDL_Surface* TextureDecoder::take(uint64_t id, std::string& why) {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        // Looked up afresh on each pass, since run() and the wait both let go of the lock.
        auto it = _jobs.find(id);
        if (it == _jobs.end()) {
            why = "not queued";
            return nullptr;
        }
        Job& job = it->second;
        if (job.state == Job::Finished) {
            SDL_Surface* surface = job.surface;
            why = job.why;
            release(job);
            _jobs.erase(it);
            return surface;
        }
        if (job.state == Job::Queued) {
            // Done even for a texture still held back until openAll.
            run(lock, id);
        } else if (!_wanted.empty()) {
            // A worker has this one: meanwhile decode another the frame may need.
            run(lock, _wanted.front());
        } else {
            // Needs no condition of its own: the loop checks the state again after any wake-up.
            _changed.wait(lock);
        }
    }
}

std::vector<TextureDecoder::Done> TextureDecoder::takeFinished() {
    std::vector<Done> done;
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _jobs.begin(); it != _jobs.end();) {
        if (it->second.state != Job::Finished) {
            ++it;
            continue;
        }
        // The path is copied before release(), which may drop the last reference to the texture. A
        // failed decode is reported too, with a null surface.
        done.push_back({it->first, it->second.surface, it->second.texture->getPath(), std::move(it->second.why)});
        release(it->second);
        it = _jobs.erase(it);
    }
    return done;
}

}  // namespace engine
