// A soak keeps out of the player's own folders and out of anything already in the
// folders it is given, and leaves no temporary folder behind. (The demo, asked for or
// chosen for want of a display, is checked the same way by each princess's
// play-through, which is a demo run.)
#include <gtest/gtest.h>

#include <string>

#include "ChildProcess.h"
#include "PlayerFolders.h"

namespace {

TEST(RunFolders, ASoakLeavesThePlayersFoldersAlone) {
    e2e::PlayerFolders folders;
    e2e::ChildOptions options;
    options.args = {"--soak", "60", "--seed", "7"};
    options.env = folders.environment();
    options.timeoutSeconds = 300;
    e2e::ChildResult run = e2e::runChild(LUMORA_BIN, options);

    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
    EXPECT_EQ(folders.check(), "");
}

}  // namespace
