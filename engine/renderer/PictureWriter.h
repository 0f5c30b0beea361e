#pragma once

#include <condition_variable>
#include <cstdint>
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
// waitFor), so a picture saved now can be loaded at once. A picture may also be read back
// from the GL a frame later (writeLater), so that neither its drawing nor its read-back
// costs the frame that asked for it the other. Without a worker (threads unavailable) each
// picture is written when it is asked for. Pictures are also encoded for a caller that
// writes them itself.
class PictureWriter {
public:
    // Called on the main thread with whether the file was written.
    using Done = std::function<void(bool written)>;
    // Makes the picture to write (auto-released; null when it cannot), on the main thread.
    using Take = std::function<Image*()>;
    // Called on the main thread with the encoded file's bytes (none when it failed).
    using Encoded = std::function<void(std::vector<unsigned char>& bytes)>;

    static PictureWriter& instance();
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // Queues `image` (retained until written) to be saved as `absPath`, as
    // Image::saveToFile saves it; `done` runs in a later call of deliverFinished() (or of
    // waitFor/waitForAll). Main thread only.
    void write(Image* image, const std::string& absPath, bool isPNG, Done done = {});
    // write() of the picture `take` makes at the first deliverFinished() after the screen
    // frame this is called in has ended (the next frame's, before it draws), or earlier
    // when waitFor or waitForAll asks for the file; a null picture counts as a file not
    // written. Main thread only.
    void writeLater(Take take, const std::string& absPath, bool isPNG, Done done = {});
    // Encodes `image` (retained until then) as Image::encodeForFile does for a file named
    // `name`, on the worker, for a caller that writes the bytes itself; `done` runs as a
    // write's does. Main thread only.
    void encode(Image* image, const std::string& name, bool isPNG, Encoded done);
    // Returns once no write of `path` is waiting or running; a relative path stands for
    // that file in any folder. Main thread only.
    void waitFor(const std::string& path);
    // Returns once every queued write has ended, their `done` called. Main thread only.
    void waitForAll();
    // Queues the pictures writeLater asked for, then calls `done` of the writes that have
    // ended and lets go of their pictures. Main thread only; the Director calls it every
    // frame.
    void deliverFinished();
    // Lets the worker write everything queued and ends it; later pictures are written when
    // they are saved. Main thread only.
    void stopWorker();

private:
    struct Job {
        Image* image = nullptr;
        std::string path;
        bool isPNG = true;
        Done done;
        bool written = false;
        // An encoding only: no file is written, the bytes go to `encoded`.
        Encoded encoded;
        std::vector<unsigned char> bytes;
    };
    // Runs the job's encoding or write.
    static void run(Job& job);
    // Runs `job` on the worker, or at once without one.
    void queue(Job job);
    struct LaterJob {
        Take take;
        std::string path;
        bool isPNG;
        Done done;
        uint64_t frame;  // the screen frame it was asked for in
    };
    PictureWriter();
    void work();
    // Queues the writes of writeLater whose path is `path` (every one when empty) when a
    // reader waits for them, else those asked for before this screen frame.
    void takeLater(const std::string& path, bool waitedFor);
    bool pendingLocked(const std::string& path) const;

    std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _queue;
    std::vector<LaterJob> _later;  // main thread only
    bool _running = false;         // the worker holds a job taken off the queue
    std::string _runningPath;
    std::vector<Job> _finished;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace engine
