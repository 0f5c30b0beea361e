/*
 * Runs SQL text through the shared DbConn and turns result rows into records. The five record
 * queries differ only in the lambda that copies columns by name into setters; readRecords does the
 * walking and collecting for them. Counting and data-changing statements go straight to DbConn,
 * which also reports the errors, so callers see only an empty list, 0 or -1.
 */
#include "Db/DataManager.h"

#include "Db/DbConn.h"

namespace {

// Record is named by the caller and needs a static create(); Fill is deduced from the lambda. A
// failed query gives a cursor already at its end, so the loop is skipped and the list comes back
// empty.
template <typename Record, typename Fill>
engine::Vector<Record*> readRecords(const std::string& sql, Fill fill) {
    engine::Vector<Record*> records;
    DbCursor cursor = DbConn::getInstance()->query(sql);
    while (!cursor.eof()) {
        Record* record = Record::create();
        fill(*record, cursor);
        // The list must take the record within this frame, since create() leaves it with the
        // auto-release pool only.
        records.pushBack(record);
        cursor.nextRow();
    }
    return records;
}

}  // namespace

DataManager* DataManager::getInstance() {
    static DataManager* instance = new DataManager();
    return instance;
}

engine::Vector<Clothes*> DataManager::queryClothes(const std::string& sql) {
    return readRecords<Clothes>(sql, [](Clothes& r, const DbCursor& row) {
        r.setIid(row.getIntField("id"));
        r.setName(row.getStringField("name"));
        r.setIsHide(row.getIntField("ishide"));
        r.setIconCount(row.getIntField("iconcount"));
    });
}

// Only the id and the picture's name are read, so the statement has to select both under these
// column names.
engine::Vector<DressPhoto*> DataManager::queryDressPhotoAll(const std::string& sql) {
    return readRecords<DressPhoto>(sql, [](DressPhoto& r, const DbCursor& row) {
        r.setIid(row.getIntField("id"));
        r.setName(row.getStringField("name"));
    });
}

engine::Vector<BoneAnimation*> DataManager::queryBoneAnimation(const std::string& sql) {
    return readRecords<BoneAnimation>(sql, [](BoneAnimation& r, const DbCursor& row) {
        r.setIid(row.getIntField("id"));
        r.setName(row.getStringField("name"));
        r.setAliasname(row.getStringField("aliasname"));
        r.setIsHide(row.getIntField("ishide"));
        r.setIsInit(row.getIntField("isinit"));
        r.setIsInitShow(row.getIntField("isinitshow"));
        r.setBoneCount(row.getIntField("bonecount"));
        r.setType(row.getIntField("type"));
    });
}

engine::Vector<ToolBar*> DataManager::queryToolbar(const std::string& sql) {
    return readRecords<ToolBar>(sql, [](ToolBar& r, const DbCursor& row) {
        r.setIid(row.getIntField("id"));
        r.setUid(row.getIntField("uid"));
        r.setPagenum(row.getIntField("pagenum"));
        r.setName(row.getStringField("name"));
        r.setAliasName(row.getStringField("aliasname"));
        r.setIconCount(row.getIntField("iconcount"));
        r.setIsMoveTool(row.getIntField("ismovetool"));
        r.setIsShowIcon(row.getIntField("isshowicon"));
        r.setOperationType(row.getIntField("operationtype"));
        r.setPaintType(row.getIntField("painttype"));
        r.setPickSound(row.getStringField("picksound"));
        r.setUseSound(row.getStringField("usesound"));
        r.setPaddingX(row.getIntField("paddingx"));
        r.setPaddingY(row.getIntField("paddingy"));
    });
}

engine::Vector<Operation*> DataManager::queryOperation(const std::string& sql) {
    return readRecords<Operation>(sql, [](Operation& r, const DbCursor& row) {
        r.setIid(row.getIntField("id"));
        r.setPid(row.getIntField("pid"));
        r.setOperationType(row.getIntField("operationtype"));
        r.setUsename(row.getStringField("usename"));
        r.setPx(row.getIntField("px"));
        r.setPy(row.getIntField("py"));
    });
}

// A failed statement also gives 0, so the result alone can't tell an error from a true count of
// zero.
int DataManager::count(const std::string& sql) {
    return DbConn::getInstance()->scalar(sql);
}

// The result is a number of rows, not the id of the new row. The same call serves update and
// remove, where 0 means that the statement ran but matched nothing, while -1 means that it failed.
int DataManager::insert(const std::string& sql) {
    return DbConn::getInstance()->statement(sql);
}

int DataManager::update(const std::string& sql) {
    return DbConn::getInstance()->statement(sql);
}

int DataManager::remove(const std::string& sql) {
    return DbConn::getInstance()->statement(sql);
}
