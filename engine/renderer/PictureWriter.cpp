/*
 * Turns pictures into files or encoded bytes on a worker thread and hands the results back on the
 * main thread. A job goes through queue() to the loop in work(), which runs it with the mutex
 * released and moves it to _finished, where deliverFinished() releases the picture and calls back.
 * Deferred takes wait in _later until takeLater() turns them into ordinary writes. One condition
 * variable tells the worker of new jobs and waiting readers of ended ones.
 */
#include "engine/renderer/PictureWriter.h"

#include <system_error>

#include "engine/base/Log.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/WorkerPriority.h"

namespace engine {

PictureWriter& PictureWriter::instance() {
    static PictureWriter writer;
    return writer;
}

PictureWriter::PictureWriter() {
    try {
        _worker = std::thread([this] { work(); });
    } catch (const std::system_error& error) {
        // _worker then stays unjoinable, which is the sign queue() tests before running a job
        // itself.
        logWarning("IMAGE: no worker thread (%s); pictures are written when saved", error.what());
    }
}

PictureWriter::~PictureWriter() {
    stopWorker();
}

void PictureWriter::stopWorker() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex, or the worker could test the flag, miss the change and sleep
        // through the notify.
        _stopping = true;
    }
    _changed.notify_all();
    if (_worker.joinable()) _worker.join();
}

void PictureWriter::run(Job& job) {
    if (job.encoded) {
        job.written = job.image->encodeForFile(job.isPNG, job.bytes, job.path);
    } else {
        job.written = job.image->saveToFile(job.path, job.isPNG);
    }
}

void PictureWriter::encode(Image* image, const std::string& name, bool isPNG, Encoded done) {
    if (!image) {
        std::vector<unsigned char> none;
        if (done) done(none);
        return;
    }
    Job job;
    job.image = image;
    job.path = name;
    job.isPNG = isPNG;
    // run() tells an encoding from a file write by whether `encoded` is set, so a missing callback
    // becomes an empty one; otherwise the job would be saved to a file called `name`.
    job.encoded = done ? std::move(done) : [](std::vector<unsigned char>&) {};
    queue(std::move(job));
}

void PictureWriter::write(Image* image, const std::string& absPath, bool isPNG, Done done) {
    // With no picture the callback runs inside this call, not in a later deliverFinished().
    if (!image) {
        if (done) done(false);
        return;
    }
    Job job;
    job.image = image;
    job.path = absPath;
    job.isPNG = isPNG;
    job.done = std::move(done);
    queue(std::move(job));
}

void PictureWriter::queue(Job job) {
    // Keeps the picture alive while the worker reads it; deliverFinished() gives this reference
    // back.
    job.image->retain();
    if (!_worker.joinable()) {
        run(job);
        std::lock_guard<std::mutex> lock(_mutex);
        // Even a job run here goes through _finished, so its callback still waits for
        // deliverFinished().
        _finished.push_back(std::move(job));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _changed.notify_all();
}

void PictureWriter::writeLater(Take take, const std::string& absPath, bool isPNG, Done done) {
    _later.push_back(
        {std::move(take), absPath, isPNG, std::move(done), Renderer::getInstance()->screenFrameNumber()});
}

namespace {
// A relative path names the file wherever the search paths find it.
bool samePicture(const std::string& written, const std::string& asked) {
    if (asked.empty()) return false;
    if (asked[0] == '/') return written == asked;
    // Asked for "shots/a.png", "/data/shots/a.png" matches, but "/data/myshots/a.png" does not:
    // the character before the tail is 'y', not '/'.
    return written.size() > asked.size() &&
           written.compare(written.size() - asked.size(), asked.size(), asked) == 0 &&
           written[written.size() - asked.size() - 1] == '/';
}
}  // namespace

void PictureWriter::takeLater(const std::string& path, bool waitedFor) {
    // A take may ask for another write later: the list is taken out first.
    const uint64_t frame = Renderer::getInstance()->screenFrameNumber();
    std::vector<LaterJob> due, kept;
    for (LaterJob& job : _later) {
        // A job stamped in frame 7 is kept while the frame number is 7 and falls due at 8.
        const bool asked = waitedFor ? path.empty() || samePicture(job.path, path) : job.frame < frame;
        (asked ? due : kept).push_back(std::move(job));
    }
    _later.swap(kept);
    for (LaterJob& job : due) {
        Image* image = job.take ? job.take() : nullptr;
        write(image, job.path, job.isPNG, std::move(job.done));
    }
}

// The caller holds _mutex. Encodings are passed over because they write no file a reader could
// want.
bool PictureWriter::pendingLocked(const std::string& path) const {
    if (_running && samePicture(_runningPath, path)) return true;
    for (const Job& job : _queue)
        if (!job.encoded && samePicture(job.path, path)) return true;
    return false;
}

void PictureWriter::waitFor(const std::string& path) {
    // Must come before the wait: a picture still in _later is in no queue, so the wait would end
    // with its file unwritten.
    takeLater(path, true);
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [&] { return !pendingLocked(path); });
}

void PictureWriter::waitForAll() {
    takeLater(std::string(), true);
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // Both tests are needed, since the job being run has already left the queue.
        _changed.wait(lock, [this] { return !_running && _queue.empty(); });
    }
    deliverFinished();
}

void PictureWriter::deliverFinished() {
    if (!_later.empty()) takeLater(std::string(), false);
    std::vector<Job> finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Swapped out so the callbacks run unlocked and may queue more pictures themselves.
        finished.swap(_finished);
    }
    for (Job& job : finished) {
        // Pictures live and die on the main thread.
        job.image->release();
        if (job.encoded) {
            if (!job.written) job.bytes.clear();
            job.encoded(job.bytes);
        } else if (job.done) {
            job.done(job.written);
        }
    }
}

void PictureWriter::work() {
    // Nothing waits on a write while frames are drawn but a reading of the same file,
    // and the reader then sleeps: frames come first.
    nameWorkerThread("lumora-writer");
    lowerWorkerPriority();
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
        // What was asked for is written before the process ends.
        if (_queue.empty()) return;
        Job job = std::move(_queue.front());
        _queue.pop_front();
        _running = true;
        // An encoding leaves the path empty, which matches no path asked for, so readers do not
        // wait on it.
        _runningPath = job.encoded ? std::string() : job.path;
        lock.unlock();
        // Touches only the job's own picture; failures are logged, and log lines from this
        // thread reach the log on the main thread.
        run(job);
        lock.lock();
        _running = false;
        _runningPath.clear();
        _finished.push_back(std::move(job));
        _changed.notify_all();
    }
}

}  // namespace engine
