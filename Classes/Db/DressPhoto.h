#pragma once

#include <string>

#include "engine/base/Ref.h"

// One saved photo of the album (a row of "dressphoto"); the name is its file in the writable directory.
// Reference counted; a new record holds zeros and empty texts.
class DressPhoto : public engine::Ref {
public:
    // A new record owned by the auto-release pool: retain it (or keep it in a retaining
    // list) to keep it beyond the current frame.
    static DressPhoto* create();

    virtual int getIid() const { return _iid; }
    virtual void setIid(int value) { _iid = value; }
    virtual std::string getName() const { return _name; }
    virtual void setName(const std::string& value) { _name = value; }

protected:
    DressPhoto() = default;

private:
    int _iid = 0;
    std::string _name;
};
