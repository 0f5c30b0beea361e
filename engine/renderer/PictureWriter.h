#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Image;

// Encodes pictures and writes them to files on a worker thread: a PNG of the screen takes
// a few frames' time to compress, which the frame that asked for it should not carry.
// Reading a file still being written waits for it (the texture cache and Image ask
// waitFor), so a picture saved now can be loaded at once. Without a worker (threads unavailable) each
// picture is written when it is asked for.
class PictureWriter {
public:
    // Called on the main thread with whether the file was written.
    using Done = std::function<void(bool written)>;

    static PictureWriter& instance();
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // Queues `image` (retained until written) to be saved as `absPath`, as
    // Image::saveToFile saves it; `done` runs in a later call of deliverFinished() (or of
    // waitFor/waitForAll). Main thread only.
    void write(Image* image, const std::string& absPath, bool isPNG, Done done = {});
    // Returns once no write of `path` is waiting or running; a relative path stands for
    // that file in any folder. Main thread only.
    void waitFor(const std::string& path);
    // Returns once every queued write has ended, their `done` called. Main thread only.
    void waitForAll();
    // Calls `done` of the writes that have ended and lets go of their pictures. Main
    // thread only; the Director calls it every frame.
    void deliverFinished();
    // Lets the worker write everything queued and ends it; later pictures are written when
    // they are saved. Main thread only.
    void stopWorker();

private:
    struct Job {
        Image* image;
        std::string path;
        bool isPNG;
        Done done;
        bool written = false;
    };
    PictureWriter();
    void work();
    bool pendingLocked(const std::string& path) const;

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _queue;
    bool _running = false;  // the worker holds a job taken off the queue
    std::string _runningPath;
    std::vector<Job> _finished;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace engine
