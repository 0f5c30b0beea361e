/*
 * Runs DataManager's queries against a small fixture database and compares the records with exact
 * expected values. Statements come from SqlText, where fill() puts a number into a template; the
 * query methods turn the rows into lists of records, while count, insert, update and remove return
 * plain numbers. Failures are part of the contract: a bad query gives an empty list, a failed
 * count 0 and a failed change -1, with the reason printed to stdout, which the tests capture. Some
 * tests delete rows or close the connection, so the expected values rely on each test starting
 * from the same data.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Db/DataManager.h"
#include "DbFixture.h"

namespace {

using DataManagerTest = DbFixture;

// Keeps the list's order, so comparing the result checks the sorting as well as the selection.
std::vector<int> idsOf(const engine::Vector<ToolBar*>& list) {
    std::vector<int> ids;
    for (ToolBar* t : list) ids.push_back(t->getIid());
    return ids;
}

TEST_F(DataManagerTest, ClothesRowsWithNullColumnsReadAsDefaults) {
    auto clothes = DataManager::getInstance()->queryClothes(SqlText::kSelectDress);
    // Stops the test on a wrong size, before at() asks for records that are not there.
    ASSERT_EQ(clothes.size(), 3u);
    EXPECT_EQ(clothes.at(0)->getIid(), 1);
    EXPECT_EQ(clothes.at(0)->getName(), "shoes");
    EXPECT_EQ(clothes.at(0)->getIsHide(), 1);
    EXPECT_EQ(clothes.at(0)->getIconCount(), 5);
    EXPECT_EQ(clothes.at(1)->getName(), "hair");
    EXPECT_EQ(clothes.at(1)->getIconCount(), 12);
    EXPECT_EQ(clothes.at(2)->getIid(), 3);
    // The third row lacks a name and a hide flag, yet its icon count of 7 must still arrive:
    // defaulting one column must not disturb the next.
    EXPECT_EQ(clothes.at(2)->getName(), "");
    EXPECT_EQ(clothes.at(2)->getIsHide(), 0);
    EXPECT_EQ(clothes.at(2)->getIconCount(), 7);

    // Once the frame's pool drains, the list holds the only reference.
    engine::AutoreleasePool::instance().drain();
    // A higher count would mean that something else still holds the record, so it would outlive
    // the list.
    for (Clothes* c : clothes) EXPECT_EQ(c->getReferenceCount(), 1u);
}

TEST_F(DataManagerTest, PhotosNewestFirstAndDeleteRemovesOneRow) {
    DataManager* data = DataManager::getInstance();
    // Queries again on every call, so each comparison sees the deletes made before it. Copying ids
    // and names means that nothing refers to the records once their list is gone.
    auto ids = [&] {
        std::vector<std::pair<int, std::string>> out;
        for (DressPhoto* p : data->queryDressPhotoAll(SqlText::kSelectDressPhotos))
            out.emplace_back(p->getIid(), p->getName());
        return out;
    };
    using Rows = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(ids(), (Rows{{7, "pp7.png"}, {3, "pp3.png"}, {1, "pp1.png"}}));

    std::string remove3 = SqlText::fill(SqlText::kDeleteDressPhoto, 3);
    EXPECT_EQ(remove3, "delete from dressphoto where id = 3");
    // remove() returns the number of rows deleted: 1 the first time, then 0 for the same
    // statement. Finding nothing is not a failure, which would be -1.
    EXPECT_EQ(data->remove(remove3), 1);
    EXPECT_EQ(ids(), (Rows{{7, "pp7.png"}, {1, "pp1.png"}}));
    EXPECT_EQ(data->remove(remove3), 0);
    EXPECT_EQ(data->remove(SqlText::fill(SqlText::kDeleteDressPhoto, 99)), 0);
    EXPECT_EQ(ids().size(), 2u);
    // The file name built from id 7 must equal the name stored in row 7, so a photo can be found
    // from its id alone.
    EXPECT_EQ(SqlText::fill(SqlText::kPhotoFileName, 7), "pp7.png");
}

TEST_F(DataManagerTest, BoneRowsReadEveryColumnAndIgnoreExtraOnes) {
    auto bones = DataManager::getInstance()->queryBoneAnimation(SqlText::kSelectSpa);
    ASSERT_EQ(bones.size(), 2u);
    BoneAnimation* face = bones.at(0);
    EXPECT_EQ(face->getIid(), 1);
    EXPECT_EQ(face->getName(), "face");
    EXPECT_EQ(face->getAliasname(), "skin");
    EXPECT_EQ(face->getIsHide(), 0);
    EXPECT_EQ(face->getIsInit(), 1);
    EXPECT_EQ(face->getIsInitShow(), 1);
    // Bone count 3 and type 2 differ on purpose of the check: reading one column for the other
    // would show.
    EXPECT_EQ(face->getBoneCount(), 3);
    EXPECT_EQ(face->getType(), 2);
    BoneAnimation* hair = bones.at(1);
    EXPECT_EQ(hair->getName(), "hair_back");
    EXPECT_EQ(hair->getAliasname(), "");
    EXPECT_EQ(hair->getIsHide(), 1);
    EXPECT_EQ(hair->getIsInit(), 0);
    EXPECT_EQ(hair->getBoneCount(), 0);
    EXPECT_EQ(hair->getType(), 0);
}

TEST_F(DataManagerTest, BrokenStatementsYieldEmptyListsAndSayWhy) {
    DataManager* data = DataManager::getInstance();
    struct Case {
        std::string sql;
        std::string said;
    };
    // Three different ways to fail: a well-formed query on a table this database lacks, a misspelt
    // keyword, and blank text. SQLite accepts blank text without an error but yields no statement,
    // so that case needs its own message.
    const std::vector<Case> cases = {
        {SqlText::kSelectMake, "no such table: make"},
        {"select * frm dress", "syntax error"},
        {"  ", "empty statement"},
    };
    for (const Case& c : cases) {
        // Captured separately for each case, so a message cannot be credited to the wrong
        // statement. GoogleTest allows one stdout capture at a time, so each must be fetched
        // before the next begins.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(data->queryBoneAnimation(c.sql).empty()) << c.sql;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.said), std::string::npos) << c.sql << ": " << out;
    }
    testing::internal::CaptureStdout();
    // -1 keeps a failed update apart from one that ran and matched no rows.
    EXPECT_EQ(data->update("update nowhere set a = 1"), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no such table: nowhere"), std::string::npos);
}

TEST_F(DataManagerTest, ToolPagesInIdOrderAndEveryColumnRead) {
    DataManager* data = DataManager::getInstance();
    // The comparison is exact, including the double space after "where" and the space at the end.
    EXPECT_EQ(SqlText::fill(SqlText::kToolbarOnPage, 1),
              "select * from toolbar where  pagenum = 1 order by id ");
    // Page 1 holds tools 2 and 5, page 2 holds tool 12, and a page past the last gives an empty
    // list.
    EXPECT_EQ(idsOf(data->queryToolbar(SqlText::fill(SqlText::kToolbarOnPage, 1))), (std::vector<int>{2, 5}));
    EXPECT_EQ(idsOf(data->queryToolbar(SqlText::fill(SqlText::kToolbarOnPage, 2))), (std::vector<int>{12}));
    EXPECT_TRUE(data->queryToolbar(SqlText::fill(SqlText::kToolbarOnPage, 3)).empty());

    auto found = data->queryToolbar(SqlText::fill(SqlText::kToolbarById, 5));
    ASSERT_EQ(found.size(), 1u);
    ToolBar* t = found.at(0);
    EXPECT_EQ(t->getIid(), 5);
    EXPECT_EQ(t->getUid(), 0);
    EXPECT_EQ(t->getPagenum(), 1);
    EXPECT_EQ(t->getName(), "blush");
    EXPECT_EQ(t->getAliasName(), "cheek");
    EXPECT_EQ(t->getIconCount(), 4);
    EXPECT_EQ(t->getIsMoveTool(), 1);
    EXPECT_EQ(t->getIsShowIcon(), 1);
    EXPECT_EQ(t->getOperationType(), 1);
    EXPECT_EQ(t->getPaintType(), 2);
    EXPECT_EQ(t->getPickSound(), "pick_blush");
    EXPECT_EQ(t->getUseSound(), "use_blush");
    EXPECT_EQ(t->getPaddingX(), 3);
    // A negative padding must keep its sign.
    EXPECT_EQ(t->getPaddingY(), -2);

    // A tool that is not there gives no record at all, not an empty one.
    EXPECT_TRUE(data->queryToolbar(SqlText::fill(SqlText::kToolbarById, 99)).empty());
}

// A hand-edited database can hold any 64-bit or floating value; 4294967297 must not
// come back as 1, nor -9223372036854775808 as 0.
TEST_F(DataManagerTest, NumbersBeyond32BitsClampInsteadOfWrapping) {
    DataManager* data = DataManager::getInstance();
    // The values go in by column position, so their order must match the table: id, uid, page, two
    // names, icon count, four flags and types, two sounds, two paddings.
    ASSERT_EQ(data->insert("insert into toolbar values (40, 4294967297, -9223372036854775808, 'big', 'big', "
                           "9223372036854775807, 1e300, -1e300, 2147483647, -2147483648, '', '', 2.9, -2.9)"),
              1);
    auto found = data->queryToolbar(SqlText::fill(SqlText::kToolbarById, 40));
    ASSERT_EQ(found.size(), 1u);
    ToolBar* t = found.at(0);
    EXPECT_EQ(t->getUid(), INT_MAX);
    EXPECT_EQ(t->getPagenum(), INT_MIN);
    EXPECT_EQ(t->getIconCount(), INT_MAX);
    EXPECT_EQ(t->getIsMoveTool(), INT_MAX);
    EXPECT_EQ(t->getIsShowIcon(), INT_MIN);
    // This value and the next are exactly the largest and smallest int, so they must pass through
    // unchanged.
    EXPECT_EQ(t->getOperationType(), INT_MAX);
    EXPECT_EQ(t->getPaintType(), INT_MIN);
    // Fractions are cut toward zero: 2.9 gives 2, and -2.9 gives -2, not -3.
    EXPECT_EQ(t->getPaddingX(), 2);
    EXPECT_EQ(t->getPaddingY(), -2);
    // The scalar path must clamp as well: the largest uid is the 4294967297 just inserted.
    EXPECT_EQ(data->count("select max(uid) from toolbar"), INT_MAX);
}

TEST_F(DataManagerTest, MissingColumnReadsAsDefaultAndUidLeadsToItsTool) {
    DataManager* data = DataManager::getInstance();
    // The capture surrounds only this query, because reading the absent sound column is expected
    // to print both messages checked below.
    testing::internal::CaptureStdout();
    auto tools = data->queryToolbar(SqlText::fill(SqlText::kToolbarSpaById, 9));
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(tools.size(), 1u);
    EXPECT_EQ(tools.at(0)->getUseSound(), "");
    EXPECT_EQ(tools.at(0)->getPickSound(), "pick_sponge");
    EXPECT_NE(out.find("Invalid field name requested"), std::string::npos) << out;
    EXPECT_NE(out.find("Invalid field index requested"), std::string::npos) << out;

    // Row 9 points to tool 5, whose own uid is 0, so the link ends after one step. The check comes
    // first because the next query is built from this value.
    ASSERT_EQ(tools.at(0)->getUid(), 5);
    auto own = data->queryToolbar(SqlText::fill(SqlText::kToolbarSpaById, tools.at(0)->getUid()));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own.at(0)->getName(), "sponge");
    EXPECT_EQ(own.at(0)->getUid(), 0);
    EXPECT_EQ(own.at(0)->getPaddingX(), 10);
    EXPECT_EQ(own.at(0)->getPaddingY(), 20);
}

TEST_F(DataManagerTest, OperationsOfOneTool) {
    auto ops = DataManager::getInstance()->queryOperation(SqlText::fill(SqlText::kOperationsOfTool, 5));
    ASSERT_EQ(ops.size(), 3u);
    struct Row {
        int id, pid, type;
        const char* use;
        int px, py;
    };
    const Row expected[] = {
        {1, 5, 1, "face_foam", 0, 0}, {4, 5, 2, "face_dirt", 6, -6}, {8, 5, 4, "bubbles", 0, 12}};
    // The size check above keeps the index within the three expected rows, which must come in id
    // order.
    for (size_t i = 0; i < ops.size(); ++i) {
        Operation* op = ops.at(i);
        EXPECT_EQ(op->getIid(), expected[i].id);
        EXPECT_EQ(op->getPid(), expected[i].pid);
        EXPECT_EQ(op->getOperationType(), expected[i].type);
        EXPECT_EQ(op->getUsename(), expected[i].use);
        EXPECT_EQ(op->getPx(), expected[i].px);
        EXPECT_EQ(op->getPy(), expected[i].py);
    }
    EXPECT_TRUE(
        DataManager::getInstance()->queryOperation(SqlText::fill(SqlText::kOperationsOfTool, 77)).empty());
}

TEST_F(DataManagerTest, CountOfPagesAndOfNothing) {
    DataManager* data = DataManager::getInstance();
    // The highest page number serves as the number of pages.
    EXPECT_EQ(data->count(SqlText::kMaxPageToolbar), 2);
    EXPECT_EQ(data->count(SqlText::kMaxPageToolbarSpa), 2);
    // Deletes tools 2, 5 and 12, which leaves the table empty for the next count.
    EXPECT_EQ(data->remove("delete from toolbar"), 3);
    // max() over an empty table is one NULL row.
    EXPECT_EQ(data->count(SqlText::kMaxPageToolbar), 0);
    testing::internal::CaptureStdout();
    // Here there is no row at all, unlike the NULL row above: the result is again 0, but this time
    // a message is expected.
    EXPECT_EQ(data->count("select id from dress where id = 42"), 0);
    EXPECT_EQ(data->count("select max(pagenum) from missing"), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Invalid scalar query"), std::string::npos) << out;
    EXPECT_NE(out.find("no such table: missing"), std::string::npos) << out;
}

TEST_F(DataManagerTest, ClosedConnectionYieldsNothing) {
    // The calls below must fail softly, each with its usual failure value: an empty list, 0 and
    // -1.
    DbConn::getInstance()->closeDB();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(DataManager::getInstance()->queryClothes(SqlText::kSelectDress).empty());
    EXPECT_EQ(DataManager::getInstance()->count(SqlText::kMaxPageToolbar), 0);
    EXPECT_EQ(DataManager::getInstance()->insert("insert into dress values (9, 'x', 0, 1)"), -1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("no open database"), std::string::npos);
}

}  // namespace
