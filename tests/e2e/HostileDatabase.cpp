/*
 * Builds damaged copies of a working SQLite database, one for each kind of damage a test wants to
 * play against. A fixed list pairs a name with the SQL that does the damage; makeHostileDatabase
 * copies the packaged file, opens the copy and runs one entry's statements on it in order. The SQL
 * is written against the packaged schema, so a table or column renamed there makes the entry fail
 * at that statement.
 */
#include "HostileDatabase.h"

#include <sqlite3.h>

#include <filesystem>

namespace e2e {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// Each name ends up in a GoogleTest test name: keep it unique and made of letters, digits and
// underscores. Statements within an entry add up: in BrokenReferences an operationspa row with id
// 6 matches both id % 2 = 0 and id % 3 = 0, so it gets pid -1 as well as operationtype 4.
const std::vector<HostileDatabase>& hostileDatabases() {
    static const std::vector<HostileDatabase> all = {
        {"AbsurdPageNumbers",
         {"update toolbarspa set pagenum = 1000000 where id = (select min(id) from toolbarspa)",
          "update toolbarspa set pagenum = -5 where id = (select max(id) from toolbarspa)",
          "update toolbar set pagenum = 1000000 where id = (select min(id) from toolbar)",
          "update toolbar set pagenum = -2147483648 where id = (select max(id) from toolbar)"}},
        {"HugeIconCounts",
         {"update dress set iconcount = 1000000", "update toolbar set iconcount = 1000000",
          "update toolbarspa set iconcount = 1000000"}},
        {"NegativeCounts",
         {"update dress set iconcount = -3", "update toolbar set iconcount = -1000000",
          "update toolbar set pagenum = 0 where pagenum > 0 and id % 2 = 0"}},
        {"NullNamesAndSounds",
         {"update dress set name = NULL where id % 2 = 1", "update make set name = NULL, aliasname = NULL",
          "update spa set name = NULL", "update toolbar set name = NULL, aliasname = NULL, picksound = NULL",
          "update toolbarspa set name = NULL, usesound = NULL", "update operationspa set usename = NULL"}},
        {"MissingTables",
         {"drop table toolbar", "drop table toolbarspa", "drop table operationspa", "drop table dress",
          "drop table make", "drop table spa", "drop table dressphoto"}},
        {"MissingColumns",
         {"alter table dress drop column iconcount", "alter table toolbar drop column aliasname",
          "alter table toolbarspa drop column uid", "alter table operationspa drop column usename",
          "alter table make drop column isinit"}},
        {"EmptyTables",
         {"delete from toolbar", "delete from toolbarspa", "delete from operationspa", "delete from dress",
          "delete from make", "delete from spa"}},
        {"WrongTypesAndExtremes",
         {"update toolbar set operationtype = 'paint', painttype = x'00ff', paddingx = 1e300, "
          "paddingy = -9223372036854775808",
          "update toolbarspa set uid = 9223372036854775807, operationtype = 2.5",
          "update operationspa set operationtype = 99, px = 2147483647, py = -2147483648",
          "update dress set ishide = 'yes', name = 'no such category'",
          "update make set isinitshow = 7, isinit = -1"}},
        {"BrokenReferences",
         {"update toolbarspa set uid = 100000", "update operationspa set pid = -1 where id % 2 = 0",
          "update operationspa set operationtype = 4, usename = 'particle/none' where id % 3 = 0",
          "insert into dress (id, name, ishide, iconcount) values (5000, 'hair_1', 0, 8)"}},
        {"HostilePhotoRows",
         {"insert into dressphoto (id, name) values (1, '../../../../dev/zero')",
          "insert into dressphoto (id, name) values (2, '')",
          "insert into dressphoto (id, name) values (3, NULL)",
          "insert into dressphoto (id, name) values (-7, 'pp-7.png')",
          "insert into dressphoto (id, name) values (9223372036854775807, 'pp1.png')"}},
    };
    return all;
}

bool makeHostileDatabase(const std::string& packaged, const std::string& destination,
                         const HostileDatabase& damage, std::string& error) {
    std::error_code ec;
    // The result is not checked here: copy_file sets ec afresh, and a folder that could not be
    // made shows up as a failed copy.
    std::filesystem::create_directories(std::filesystem::path(destination).parent_path(), ec);
    std::filesystem::copy_file(packaged, destination, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + packaged + ": " + ec.message();
        return false;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(destination.c_str(), &db) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails. The message belongs to that
        // handle, so it is copied into error before the close; closing a null handle does nothing.
        error = db ? sqlite3_errmsg(db) : "cannot open the copy";
        sqlite3_close(db);
        return false;
    }
    bool ok = true;
    for (const char* sql : damage.statements) {
        char* message = nullptr;
        // An update or delete that matches no row still returns SQLITE_OK, so success means the
        // SQL ran, not that data changed. With no transaction around the list, statements before a
        // failing one stay applied to the copy.
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            error = std::string(sql) + ": " + (message ? message : "failed");
            // SQLite allocated the message, so it is released with sqlite3_free, after its text
            // has gone into error.
            sqlite3_free(message);
            ok = false;
            break;
        }
    }
    sqlite3_close(db);
    return ok;
}

}  // namespace e2e
