// libFuzzer target: the content queries over a "dress.db" the game did not write. The
// bytes either build the game's tables with fuzzed columns, types and values (missing
// tables and columns, NULLs, absurd numbers, bytes that are not text) or are the
// database file itself. Every statement the scenes issue, and the photo delete, must
// return without crashing; a list has one record per row of its table.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "Db/DataManager.h"
#include "Db/DbConn.h"
#include "Db/SqlText.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

struct Table {
    const char* name;
    std::vector<const char*> columns;
};

const std::vector<Table>& tables() {
    static const std::vector<Table> all = {
        {"dress", {"id", "name", "ishide", "iconcount"}},
        {"dressphoto", {"id", "name"}},
        {"make", {"id", "name", "aliasname", "ishide", "isinit", "isinitshow", "bonecount", "type"}},
        {"spa", {"id", "name", "aliasname", "ishide", "isinit", "isinitshow", "bonecount", "type"}},
        {"toolbar",
         {"id", "uid", "pagenum", "name", "aliasname", "iconcount", "ismovetool", "isshowicon",
          "operationtype", "painttype", "picksound", "usesound", "paddingx", "paddingy"}},
        {"toolbarspa",
         {"id", "uid", "pagenum", "name", "aliasname", "iconcount", "ismovetool", "isshowicon",
          "operationtype", "painttype", "picksound", "usesound", "paddingx", "paddingy"}},
        {"operationspa", {"id", "pid", "operationtype", "usename", "px", "py"}},
    };
    return all;
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// One SQL literal of a fuzzed kind.
std::string value(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0:
            return "NULL";
        case 1:
            return std::to_string(in.ConsumeIntegralInRange<int>(-3, 12));
        case 2:
            return std::to_string(in.ConsumeIntegral<int64_t>());
        case 3:
            return in.PickValueInArray({"1000000", "-5", "2147483647", "-2147483648", "4294967296",
                                        "9223372036854775807", "-9223372036854775808", "1e300", "-1e999",
                                        "0.5"});
        case 4:
            return std::to_string(in.ConsumeFloatingPoint<double>());
        case 5:
            return "X'" + hex(in.ConsumeRandomLengthString(24)) + "'";
        default:
            return "CAST(X'" + hex(in.ConsumeRandomLengthString(24)) + "' AS TEXT)";
    }
}

void buildTables(FuzzedDataProvider& in, DbConn* db) {
    for (const Table& table : tables()) {
        int shape = in.ConsumeIntegralInRange(0, 4);
        if (shape == 0) continue;  // missing table
        std::vector<std::string> columns;
        for (const char* column : table.columns) {
            if (shape == 1 && in.ConsumeBool()) continue;  // missing column
            columns.push_back(column);
        }
        if (shape == 2) columns.push_back("extra");
        if (columns.empty()) columns.push_back("nothing");
        std::string create = std::string("create table ") + table.name + " (";
        for (size_t i = 0; i < columns.size(); ++i) {
            // Declared types decide nothing for SQLite but the value's own class.
            create += (i ? ", " : "") + columns[i] + " " +
                      in.PickValueInArray({"INTEGER", "TEXT", "REAL", "BLOB", ""});
        }
        db->statement(create + ")");
        int rows = in.ConsumeIntegralInRange(0, shape == 4 ? 40 : 6);
        for (int r = 0; r < rows; ++r) {
            std::string insert = std::string("insert into ") + table.name + " values (";
            for (size_t i = 0; i < columns.size(); ++i) insert += (i ? ", " : "") + value(in);
            db->statement(insert + ")");
        }
    }
}

const std::string& folder() {
    static const std::string path = [] {
        // Under TMPDIR, which run_fuzz.sh makes for the run and removes after it.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumora-db-fuzz-XXXXXX";
        const char* made = mkdtemp(pattern.data());
        if (!made) std::abort();
        engine::FileUtils::getInstance()->setWritablePath(made);
        // The connection reports every failed statement on the standard output.
        if (!std::freopen("/dev/null", "w", stdout)) std::abort();
        engine::setLogObserver([](engine::LogLevel, const std::string&) {});
        return std::string(made) + "/";
    }();
    return path;
}

// A list holds one record per row; over a damaged file a failing step may end it early,
// and a statement naming a column the table lacks yields nothing.
template <typename List>
void expectOnePerRow(const List& records, const char* table, bool wholeTable) {
    int rows = DbConn::getInstance()->scalar(std::string("select count(*) from ") + table);
    int made = static_cast<int>(records.size());
    if (made > rows || (wholeTable && made != rows && made != 0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file = folder() + "dress.db";
    FuzzedDataProvider in(data, size);
    DbConn* db = DbConn::getInstance();
    ::unlink(file.c_str());
    bool rawFile = in.ConsumeBool();
    if (rawFile) {
        std::string bytes = in.ConsumeRemainingBytesAsString();
        std::ofstream(file, std::ios::binary) << bytes;
        db->open(file);
    } else {
        db->open(":memory:");
        buildTables(in, db);
    }

    DataManager* records = DataManager::getInstance();
    bool whole = !rawFile;
    expectOnePerRow(records->queryClothes(SqlText::kSelectDress), "dress", whole);
    expectOnePerRow(records->queryDressPhotoAll(SqlText::kSelectDressPhotos), "dressphoto", whole);
    expectOnePerRow(records->queryBoneAnimation(SqlText::kSelectMake), "make", whole);
    expectOnePerRow(records->queryBoneAnimation(SqlText::kSelectSpa), "spa", whole);
    int pages = records->count(SqlText::kMaxPageToolbar);
    int spaPages = records->count(SqlText::kMaxPageToolbarSpa);
    // The scenes fill the statements with page numbers up to the count and tool ids.
    int id = in.ConsumeIntegral<int>();
    const std::pair<const char*, int> filled[] = {{SqlText::kToolbarOnPage, pages},
                                                  {SqlText::kToolbarSpaOnPage, spaPages},
                                                  {SqlText::kToolbarById, id},
                                                  {SqlText::kToolbarSpaById, id}};
    for (const auto& [sql, number] : filled) {
        for (ToolBar* tool : records->queryToolbar(SqlText::fill(sql, number))) {
            if (tool->getName().size() > size) __builtin_trap();
        }
    }
    records->queryOperation(SqlText::fill(SqlText::kOperationsOfTool, id));
    records->remove(SqlText::fill(SqlText::kDeleteDressPhoto, id));
    engine::AutoreleasePool::instance().drain();
    db->closeDB();
    return 0;
}
