/*
 * Allocates an empty tool record, which finishCreate hands over auto-released.
 */
#include "Db/ToolBar.h"

ToolBar* ToolBar::create() {
    return engine::finishCreate(new ToolBar());
}
