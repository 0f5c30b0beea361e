#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/renderer/PicturePieces.h"
#include "engine/renderer/PixelRect.h"
#include "engine/renderer/VisibleOutline.h"

namespace engine {

class Image;

// One picture file being decoded, premultiplied and measured for its texture.
class PictureJob {
public:
    ~PictureJob();
    PictureJob(const PictureJob&) = delete;
    PictureJob& operator=(const PictureJob&) = delete;

    // The decoded picture, premultiplied, owned by the job; null when the file could not
    // be read or decoded. Decodes it on this thread when the worker has not begun it, else
    // waits for the worker. Main thread only.
    Image* wait();
    // True when wait() would return at once.
    bool isDone() const;
    // Lets go of the picture now (after its upload, or when nobody wants it any more),
    // waiting for the worker if it is decoding it; the job is then done and empty. Main
    // thread only: pictures live and die there.
    void releaseImage();
    const std::string& path() const { return _path; }

    // Known once done: what the texture would otherwise work out from the pixels.
    bool opaque = false;
    bool hasOutline = false;
    VisibleOutline outline;
    bool hasPieces = false;
    PicturePieces pieces;
    PixelRect solid;

private:
    friend class PictureLoader;
    enum class State { Queued, Running, Done };
    PictureJob(std::string path, Image* image, class PictureLoader& loader);
    // Reads and decodes the file; touches only the job's own image.
    void run();

    std::string _path;
    Image* _image;         // retained; released on the main thread, null once released
    int _shrinkWidth = 0;  // the size the picture is shrunk to; 0: kept at its own
    int _shrinkHeight = 0;
    bool _decoded = false;
    State _state = State::Queued;
    PictureLoader& _loader;
};

// Decodes picture files on a worker thread, so a scene can be built while its pictures
// are read, and each is ready, or nearly, by the time it is first drawn. Without a worker
// (threads unavailable) every job is decoded when it is waited for.
class PictureLoader {
public:
    static PictureLoader& instance();
    ~PictureLoader();

    // Queues the file at `fullPath` (already resolved), or hands over the job prefetch()
    // queued for it. Main thread only; never null.
    std::shared_ptr<PictureJob> load(const std::string& fullPath);
    // Queues the file at `fullPath`, to be shrunk to width x height once decoded (see
    // Image::shrinkTo); a picture of another size than the one shrunk from fails. Main
    // thread only; never null.
    std::shared_ptr<PictureJob> loadShrunk(const std::string& fullPath, int width, int height);
    // Queues the file at `fullPath` before anything asks for it (at launch, while the GL
    // context is made); the next load() of that path takes the job over. Main thread only.
    void prefetch(const std::string& fullPath);
    // Lets go of the jobs the worker has finished with (their pictures are released by
    // their textures, on the main thread) and of prefetched ones no load() took over.
    void dropFinished();
    // From now on the worker runs below the main thread's priority, in the time frames
    // leave idle (see lowerWorkerPriority). Until then (at launch, while the first frame
    // waits for its pictures) it runs at the main thread's own. Main thread only.
    void yieldToFrames();
    // Lets the worker finish the picture it is decoding and ends it; later and still
    // queued jobs are decoded when they are waited for. Main thread only.
    void stopWorker();

private:
    friend class PictureJob;
    PictureLoader();
    void work();
    void queue(const std::shared_ptr<PictureJob>& job);

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<std::shared_ptr<PictureJob>> _queue;
    std::vector<std::shared_ptr<PictureJob>> _finished;
    // Main thread only.
    std::unordered_map<std::string, std::shared_ptr<PictureJob>> _prefetched;
    bool _stopping = false;
    std::atomic<bool> _yieldToFrames{false};
    std::thread _worker;
};

}  // namespace engine
