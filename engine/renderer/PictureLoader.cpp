/*
 * Decodes pictures on a worker thread or, when one is needed sooner, on the thread that asks for
 * it. A job moves from Queued through Running to Done under the loader's one mutex, and whoever
 * sets Running is the only one to decode it; run() itself works without the lock. Finished jobs
 * are parked in a list instead of being dropped by the worker, so that their pictures are released
 * on the main thread.
 */
#include "engine/renderer/PictureLoader.h"

#include <fstream>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/SolidTexels.h"
#include "engine/renderer/WorkerPriority.h"

namespace engine {

PictureJob::PictureJob(std::string path, Image* image, PictureLoader& loader)
    : _path(std::move(path)), _image(image), _loader(loader) {
    _image->retain();
}

PictureJob::~PictureJob() {
    if (_image) _image->release();
}

// A job still queued is marked Done, so the worker passes over it when it comes up; one being
// decoded is waited for, as run() is using the image. Afterwards wait() returns null.
void PictureJob::releaseImage() {
    std::unique_lock<std::mutex> lock(_loader._mutex);
    if (_state == State::Queued) _state = State::Done;
    _loader._changed.wait(lock, [this] { return _state == State::Done; });
    _decoded = false;
    if (_image) _image->release();
    _image = nullptr;
}

void PictureJob::run() {
    // Read at its size in one go: a buffer grown while reading would hold the file twice.
    std::ifstream file(_path, std::ios::binary | std::ios::ate);
    // Opened at its end, the file tells its size at once; a missing or empty one leaves the job
    // undecoded.
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    if (size <= 0) return;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size) ||
        !_image->initWithData(bytes.data(), bytes.size()))
        return;
    if (_shrinkWidth > 0) {
        // Averaged premultiplied, so clear texels lend no colour to their neighbours.
        _image->premultiplyAlpha();
        if (!_image->shrinkTo(_shrinkWidth, _shrinkHeight)) {
            logError("IMAGE: %s is %d x %d, too small to shrink to %d x %d", _path.c_str(),
                     _image->getWidth(), _image->getHeight(), _shrinkWidth, _shrinkHeight);
            return;
        }
    }
    // Set only after the shrinking worked, so a picture of the wrong size comes out of wait() as
    // null.
    _decoded = true;
    opaque = _image->isOpaque();
    // An opaque picture skips both searches: nothing in it can be left out, and its solid part is
    // the whole rectangle.
    hasOutline =
        !opaque && computeVisibleOutline(_image->getData(), _image->getWidth(), _image->getHeight(), outline);
    hasPieces =
        !opaque && computePicturePieces(_image->getData(), _image->getWidth(), _image->getHeight(), pieces);
    solid = opaque ? PixelRect{0, 0, _image->getWidth(), _image->getHeight()}
                   : largestSolidRect(_image->getData(), _image->getWidth(), _image->getHeight());
    // In place: the texture then uploads these very bytes.
    if (!opaque) _image->premultiplyAlpha();
}

Image* PictureJob::wait() {
    std::unique_lock<std::mutex> lock(_loader._mutex);
    if (_state == State::Queued) {
        // Claims the job before the lock is let go, so the worker skips it. The lock is off during
        // the decoding, leaving the worker free to go on with other pictures.
        _state = State::Running;
        lock.unlock();
        run();
        lock.lock();
        _state = State::Done;
    }
    _loader._changed.wait(lock, [this] { return _state == State::Done; });
    return _decoded ? _image : nullptr;
}

bool PictureJob::isDone() const {
    std::lock_guard<std::mutex> lock(_loader._mutex);
    return _state == State::Done;
}

PictureLoader& PictureLoader::instance() {
    static PictureLoader loader;
    return loader;
}

PictureLoader::PictureLoader() {
    try {
        // If this throws, `_worker` stays unjoinable, which is how queue() and stopWorker() know
        // there is no worker.
        _worker = std::thread([this] { work(); });
    } catch (const std::system_error& error) {
        logWarning("IMAGE: no worker thread (%s); pictures are decoded when first drawn", error.what());
    }
}

PictureLoader::~PictureLoader() {
    stopWorker();
}

void PictureLoader::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex, so it cannot fall between the worker's check of its condition and
        // its going to sleep, where the wake-up would be lost.
        _stopping = true;
    }
    _changed.notify_all();
    // The test lets the destructor call this again after an earlier stop.
    if (_worker.joinable()) _worker.join();
}

std::shared_ptr<PictureJob> PictureLoader::load(const std::string& fullPath) {
    auto prefetched = _prefetched.find(fullPath);
    if (prefetched != _prefetched.end()) {
        // A prefetched job is handed over once; a second load() of the same path queues a new one.
        std::shared_ptr<PictureJob> job = std::move(prefetched->second);
        _prefetched.erase(prefetched);
        return job;
    }
    std::shared_ptr<PictureJob> job(new PictureJob(fullPath, Image::create(), *this));
    queue(job);
    return job;
}

std::shared_ptr<PictureJob> PictureLoader::loadShrunk(const std::string& fullPath, int width, int height) {
    // A prefetched job is left alone: it decodes the picture at its own size.
    std::shared_ptr<PictureJob> job(new PictureJob(fullPath, Image::create(), *this));
    // The size must be set before queue(), since the worker may start on the job at once.
    job->_shrinkWidth = width;
    job->_shrinkHeight = height;
    queue(job);
    return job;
}

void PictureLoader::queue(const std::shared_ptr<PictureJob>& job) {
    // Without a worker nothing would empty the queue, and it would keep its jobs alive; they stay
    // in state Queued for wait() to decode.
    if (_worker.joinable()) {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(job);
    }
    _changed.notify_all();
}

void PictureLoader::prefetch(const std::string& fullPath) {
    if (!_prefetched.count(fullPath)) _prefetched.emplace(fullPath, load(fullPath));
}

void PictureLoader::dropFinished() {
    _prefetched.clear();
    // Swapped out under the lock but destroyed after it, so releasing pictures does not hold up
    // the worker.
    std::vector<std::shared_ptr<PictureJob>> finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        finished.swap(_finished);
    }
}

void PictureLoader::yieldToFrames() {
    _yieldToFrames = true;
}

void PictureLoader::work() {
    nameWorkerThread("lumora-loader");
    bool yielding = false;
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        // The lock is held throughout the loop except while sleeping here and while decoding.
        _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_stopping) return;
        // Checked between pictures, so a request made during a decode takes effect with the next
        // job; `yielding` makes the change happen once.
        if (!yielding && _yieldToFrames) {
            yielding = true;
            lowerWorkerPriority();
        }
        std::shared_ptr<PictureJob> job = std::move(_queue.front());
        _queue.pop_front();
        // The main thread may have taken it on while it waited in the queue.
        if (job->_state == PictureJob::State::Queued) {
            job->_state = PictureJob::State::Running;
            lock.unlock();
            job->run();
            lock.lock();
            job->_state = PictureJob::State::Done;
            // Wakes a main thread blocked in wait() or releaseImage(); what run() wrote is visible
            // to it through the mutex.
            _changed.notify_all();
        }
        // The last reference may be this one: the job goes on the main thread.
        _finished.push_back(std::move(job));
    }
}

}  // namespace engine
