#pragma once

#include <string>

#include "Db/BoneAnimation.h"
#include "Db/Clothes.h"
#include "Db/DressPhoto.h"
#include "Db/Operation.h"
#include "Db/SqlText.h"
#include "Db/ToolBar.h"
#include "engine/base/Vector.h"

// Turns the rows of the content database into records. Each query takes the whole
// statement (see SqlText.h), reads every column by name and returns one record per
// row in result order; the returned list holds the only lasting reference to each
// record. A failed statement or a missing table yields an empty list, a missing or
// NULL column reads as 0 or empty text (the connection reports both).
class DataManager {
public:
    static DataManager* getInstance();

    engine::Vector<Clothes*> queryClothes(const std::string& sql);
    engine::Vector<DressPhoto*> queryDressPhotoAll(const std::string& sql);
    engine::Vector<BoneAnimation*> queryBoneAnimation(const std::string& sql);
    engine::Vector<ToolBar*> queryToolbar(const std::string& sql);
    engine::Vector<Operation*> queryOperation(const std::string& sql);

    // The first column of the first row; 0 when there is no row or the value is NULL.
    int count(const std::string& sql);
    // Run a data-changing statement: the number of rows changed, -1 when it fails.
    int insert(const std::string& sql);
    int update(const std::string& sql);
    int remove(const std::string& sql);

private:
    DataManager() = default;
};
