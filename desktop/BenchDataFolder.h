#pragma once

#include <string>

// A benchmark's own first launch: a new temporary folder becomes the writable folder
// (settings, database copy, album; with `withPictures` the photos too, in its
// "pictures/"), so the launch never touches the player's. The folder and everything in
// it go when this object does; the pictures folder is then unset again.
class BenchDataFolder {
public:
    explicit BenchDataFolder(bool withPictures = false);
    ~BenchDataFolder();
    BenchDataFolder(const BenchDataFolder&) = delete;
    BenchDataFolder& operator=(const BenchDataFolder&) = delete;

    // False when the folder could not be made (the writable folder is then unchanged).
    bool ready() const { return !_path.empty(); }

private:
    std::string _path;
    bool _withPictures;
};
