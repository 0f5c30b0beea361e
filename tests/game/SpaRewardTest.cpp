// The spa's reward: once every tool of every page has worked on her face, sparkles and
// confetti, a cheer, and the next button beats; not a tool before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Db/DataManager.h"
#include "Db/SqlText.h"
#include "Db/ToolBar.h"
#include "Scene/ParentScene.h"
#include "Scene/Spa.h"
#include "SpaTestKit.h"

namespace {

int celebrations(engine::Node* scene) {
    int n = 0;
    for (engine::Node* child : scene->getChildren()) n += child->getTag() == Spa::kTagCelebration;
    return n;
}

TEST_F(SpaTest, EveryToolUsedSetsOffOneCelebrationAndTheNextButtonBeats) {
    ASSERT_TRUE(openSpa());
    std::vector<std::pair<int, int>> tools;  // (page index, tool id)
    for (int page = 1; page <= _spa->getPageCount(); ++page)
        for (ToolBar* tool :
             DataManager::getInstance()->queryToolbar(SqlText::fill(SqlText::kToolbarSpaOnPage, page)))
            tools.emplace_back(page - 1, tool->getIid());
    ASSERT_GT(tools.size(), 1u);
    const std::vector<engine::Vec2> cheek = {{220.f, 560.f}, {260.f, 540.f}};
    int shownPage = 0;
    for (size_t i = 0; i < tools.size(); ++i) {
        if (tools[i].first != shownPage) {
            shownPage = tools[i].first;
            showPage(shownPage);
        }
        EXPECT_FALSE(_spa->hasCelebrated()) << "before tool " << tools[i].second;
        drag(tools[i].second, cheek);
        if (i == 0) {
            // The same tool again does not count twice.
            drag(tools[0].second, cheek);
            EXPECT_FALSE(_spa->hasCelebrated());
        }
    }
    EXPECT_TRUE(_spa->hasCelebrated());
    EXPECT_EQ(celebrations(_spa), 2);
    EXPECT_EQ(soundsPlayed().back(), "female2_dara_1.mp3");
    seconds(0.3);
    EXPECT_GT(_spa->getChildByTag(ParentScene::kTagNext)->getScale(), 1.02f) << "the next button beats";
    seconds(12.0);
    EXPECT_EQ(celebrations(_spa), 0) << "the sparkles end and go";
}

}  // namespace
