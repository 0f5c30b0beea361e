#pragma once

#include <string>

#include "engine/base/Ref.h"

// One effect a spa tool applies while it is used (a row of "operationspa").
// Reference counted; a new record holds zeros and empty texts.
class Operation : public engine::Ref {
public:
    // A new record owned by the auto-release pool: retain it (or keep it in a retaining
    // list) to keep it beyond the current frame.
    static Operation* create();

    virtual int getIid() const { return _iid; }
    virtual void setIid(int value) { _iid = value; }
    virtual int getPid() const { return _pid; }
    virtual void setPid(int value) { _pid = value; }
    virtual int getOperationType() const { return _operationType; }
    virtual void setOperationType(int value) { _operationType = value; }
    virtual std::string getUsename() const { return _usename; }
    virtual void setUsename(const std::string& value) { _usename = value; }
    virtual int getPx() const { return _px; }
    virtual void setPx(int value) { _px = value; }
    virtual int getPy() const { return _py; }
    virtual void setPy(int value) { _py = value; }

protected:
    Operation() = default;

private:
    int _iid = 0;
    int _pid = 0;
    int _operationType = 0;
    std::string _usename;
    int _px = 0;
    int _py = 0;
};
