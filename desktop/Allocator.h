#pragma once

// Sets up the C library's allocator for a game that holds pictures of megabytes for a
// scene or two, and has the Director give freed memory back to the system each time a
// scene has left. Called first thing in main, before any thread starts.
void configureAllocator();
