#pragma once

#include <string>

#include "engine/base/Ref.h"

// A dress category choice kept as play state; no query fills it.
// Reference counted; a new record holds zeros and empty texts.
class Category1 : public engine::Ref {
public:
    // A new record owned by the auto-release pool: retain it (or keep it in a retaining
    // list) to keep it beyond the current frame.
    static Category1* create();

    virtual std::string getCategory() const { return _category; }
    virtual void setCategory(const std::string& value) { _category = value; }
    virtual std::string getModel() const { return _model; }
    virtual void setModel(const std::string& value) { _model = value; }
    virtual std::string getDressName() const { return _dressName; }
    virtual void setDressName(const std::string& value) { _dressName = value; }
    virtual int getOrderNum() const { return _orderNum; }
    virtual void setOrderNum(int value) { _orderNum = value; }

protected:
    Category1() = default;

private:
    std::string _category;
    std::string _model;
    std::string _dressName;
    int _orderNum = 0;
};
