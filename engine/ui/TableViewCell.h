#pragma once

#include <sys/types.h>

#include "engine/nodes/Node.h"

namespace engine {

// One row (or column) of a TableView. The table sets its index, its size and its place;
// what it shows is up to the data source, which may subclass it.
class TableViewCell : public Node {
public:
    // Auto-released; never null.
    static TableViewCell* create();

    // -1 while the cell is not in a table.
    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t index) { _idx = index; }
    // Called when the cell goes to the reuse queue; the base forgets its index.
    virtual void reset() { _idx = -1; }

protected:
    TableViewCell() = default;

private:
    ssize_t _idx = -1;
};

}  // namespace engine
