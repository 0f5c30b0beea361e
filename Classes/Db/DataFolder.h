#pragma once

// The first step of the launch: the writable directory made ready for play. The
// database copy is placed (or renewed when outdated or damaged), and what a crash left
// behind is swept: temporaries of interrupted writes in the writable directory and in
// the photo folder, and pictures of photos whose delete had committed. Renewing and
// sweeping happen only when no other window of the game uses the directory.
namespace DataFolder {

// False (logged) when the game cannot start: its packaged content is missing or
// unreadable. A writable directory that cannot take the copy is not fatal: the game
// then plays from the packaged content.
bool prepare();

}  // namespace DataFolder
