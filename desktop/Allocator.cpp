#include "Allocator.h"

#include <malloc.h>

#include "engine/app/Director.h"

void configureAllocator() {
    // Left to itself, glibc raises the size above which blocks get pages of their own each
    // time such a block is freed, up to 32 MB: decoded pictures, vertex and pixel buffers
    // then come from the heap, whose freed holes it keeps, and the resident set grows by
    // tens of megabytes over a session. A fixed threshold gives large blocks back when
    // they are freed. At 2 MB it takes the pictures of the scenes and the screen-sized
    // layers, which live for a scene or longer; a lower one also takes blocks a scene's
    // build makes and frees again, and every such block costs its pages anew.
    constexpr int kOwnPagesFrom = 2 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, kOwnPagesFrom);
    // The free top of the heap is given back above this: at the default (128 KB) the heap
    // shrinks and grows again every few frames.
    constexpr int kKeptFreeTop = 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptFreeTop);
    // The scene that left freed its pictures, nodes and buffers, spread over the heap among
    // what is still used, where the trim above cannot reach: their pages go back now, in
    // the quiet frame after the change's last (half a millisecond).
    engine::Director::getInstance()->setSceneLeftCallback([] { malloc_trim(0); });
}
