#pragma once

#include <string>

#include "engine/base/Ref.h"

// One tool of the spa or make-up tool pages (a row of "toolbarspa" or "toolbar").
// Reference counted; a new record holds zeros and empty texts.
class ToolBar : public engine::Ref {
public:
    // A new record owned by the auto-release pool: retain it (or keep it in a retaining
    // list) to keep it beyond the current frame.
    static ToolBar* create();

    virtual int getIid() const { return _iid; }
    virtual void setIid(int value) { _iid = value; }
    virtual int getUid() const { return _uid; }
    virtual void setUid(int value) { _uid = value; }
    virtual int getPagenum() const { return _pagenum; }
    virtual void setPagenum(int value) { _pagenum = value; }
    virtual std::string getName() const { return _name; }
    virtual void setName(const std::string& value) { _name = value; }
    virtual std::string getAliasName() const { return _aliasName; }
    virtual void setAliasName(const std::string& value) { _aliasName = value; }
    virtual int getIconCount() const { return _iconCount; }
    virtual void setIconCount(int value) { _iconCount = value; }
    virtual int getIsMoveTool() const { return _isMoveTool; }
    virtual void setIsMoveTool(int value) { _isMoveTool = value; }
    virtual int getIsShowIcon() const { return _isShowIcon; }
    virtual void setIsShowIcon(int value) { _isShowIcon = value; }
    virtual int getOperationType() const { return _operationType; }
    virtual void setOperationType(int value) { _operationType = value; }
    virtual int getPaintType() const { return _paintType; }
    virtual void setPaintType(int value) { _paintType = value; }
    virtual std::string getPickSound() const { return _pickSound; }
    virtual void setPickSound(const std::string& value) { _pickSound = value; }
    virtual std::string getUseSound() const { return _useSound; }
    virtual void setUseSound(const std::string& value) { _useSound = value; }
    virtual int getPaddingX() const { return _paddingX; }
    virtual void setPaddingX(int value) { _paddingX = value; }
    virtual int getPaddingY() const { return _paddingY; }
    virtual void setPaddingY(int value) { _paddingY = value; }

protected:
    ToolBar() = default;

private:
    int _iid = 0;
    int _uid = 0;
    int _pagenum = 0;
    std::string _name;
    std::string _aliasName;
    int _iconCount = 0;
    int _isMoveTool = 0;
    int _isShowIcon = 0;
    int _operationType = 0;
    int _paintType = 0;
    std::string _pickSound;
    std::string _useSound;
    int _paddingX = 0;
    int _paddingY = 0;
};
