#pragma once

#include <string>

#include "engine/base/Ref.h"

// One armature bone the spa or make-up scene prepares (a row of "spa" or "make").
// Reference counted; a new record holds zeros and empty texts.
class BoneAnimation : public engine::Ref {
public:
    // A new record owned by the auto-release pool: retain it (or keep it in a retaining
    // list) to keep it beyond the current frame.
    static BoneAnimation* create();

    virtual int getIid() const { return _iid; }
    virtual void setIid(int value) { _iid = value; }
    virtual std::string getName() const { return _name; }
    virtual void setName(const std::string& value) { _name = value; }
    virtual std::string getAliasname() const { return _aliasname; }
    virtual void setAliasname(const std::string& value) { _aliasname = value; }
    virtual int getIsHide() const { return _isHide; }
    virtual void setIsHide(int value) { _isHide = value; }
    virtual int getIsInit() const { return _isInit; }
    virtual void setIsInit(int value) { _isInit = value; }
    virtual int getIsInitShow() const { return _isInitShow; }
    virtual void setIsInitShow(int value) { _isInitShow = value; }
    virtual int getBoneCount() const { return _boneCount; }
    virtual void setBoneCount(int value) { _boneCount = value; }
    virtual int getType() const { return _type; }
    virtual void setType(int value) { _type = value; }

protected:
    BoneAnimation() = default;

private:
    int _iid = 0;
    std::string _name;
    std::string _aliasname;
    int _isHide = 0;
    int _isInit = 0;
    int _isInitShow = 0;
    int _boneCount = 0;
    int _type = 0;
};
