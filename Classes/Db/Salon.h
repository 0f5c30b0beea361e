#pragma once

#include <string>

#include "engine/base/Ref.h"

// A salon item kept as play state; no query fills it.
// Reference counted; a new record holds zeros and empty texts.
class Salon : public engine::Ref {
public:
    // A new record owned by the auto-release pool: retain it (or keep it in a retaining
    // list) to keep it beyond the current frame.
    static Salon* create();

    virtual int getIid() const { return _iid; }
    virtual void setIid(int value) { _iid = value; }
    virtual std::string getCategory() const { return _category; }
    virtual void setCategory(const std::string& value) { _category = value; }
    virtual int getLevel() const { return _level; }
    virtual void setLevel(int value) { _level = value; }
    virtual float getX() const { return _x; }
    virtual void setX(float value) { _x = value; }
    virtual float getY() const { return _y; }
    virtual void setY(float value) { _y = value; }
    virtual int getCount() const { return _count; }
    virtual void setCount(int value) { _count = value; }
    virtual int getShow() const { return _show; }
    virtual void setShow(int value) { _show = value; }
    virtual std::string getModel() const { return _model; }
    virtual void setModel(const std::string& value) { _model = value; }
    virtual int getOrderNum() const { return _orderNum; }
    virtual void setOrderNum(int value) { _orderNum = value; }
    virtual int getSelIndex() const { return _selIndex; }
    virtual void setSelIndex(int value) { _selIndex = value; }

protected:
    Salon() = default;

private:
    int _iid = 0;
    std::string _category;
    int _level = 0;
    float _x = 0.0f;
    float _y = 0.0f;
    int _count = 0;
    int _show = 0;
    std::string _model;
    int _orderNum = 0;
    int _selIndex = 0;
};
