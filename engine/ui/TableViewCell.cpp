/*
 * Creates plain cells through the engine's usual create and init sequence.
 */
#include "engine/ui/TableViewCell.h"

namespace engine {

TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    return finishCreate(cell, cell->init());
}

}  // namespace engine
