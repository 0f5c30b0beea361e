#include "Db/ToolBar.h"

ToolBar* ToolBar::create() {
    auto* record = new ToolBar();
    record->autorelease();
    return record;
}
