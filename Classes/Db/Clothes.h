#pragma once

#include <string>

#include "engine/base/Ref.h"

// One clothing category of the dress scene (a row of "dress").
// Reference counted; a new record holds zeros and empty texts.
class Clothes : public engine::Ref {
public:
    // A new record owned by the auto-release pool: retain it (or keep it in a retaining
    // list) to keep it beyond the current frame.
    static Clothes* create();

    virtual int getIid() const { return _iid; }
    virtual void setIid(int value) { _iid = value; }
    virtual std::string getName() const { return _name; }
    virtual void setName(const std::string& value) { _name = value; }
    virtual int getIsHide() const { return _isHide; }
    virtual void setIsHide(int value) { _isHide = value; }
    virtual int getIconCount() const { return _iconCount; }
    virtual void setIconCount(int value) { _iconCount = value; }

protected:
    Clothes() = default;

private:
    int _iid = 0;
    std::string _name;
    int _isHide = 0;
    int _iconCount = 0;
};
