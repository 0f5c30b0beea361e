#pragma once

// Receives the OK answer of a confirmation dialog, with the dialog's type. Cancel is
// not reported.
class DialogDelegate {
public:
    virtual ~DialogDelegate() = default;
    virtual void dialogOk(int type) {}
};
