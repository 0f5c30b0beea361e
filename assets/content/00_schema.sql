-- Tables of the content database. Rows live in the numbered files that follow.
CREATE TABLE dress (id INTEGER PRIMARY KEY, name TEXT, ishide INTEGER, iconcount INTEGER);
CREATE TABLE dressphoto (id INTEGER PRIMARY KEY, name TEXT);
CREATE TABLE make (id INTEGER PRIMARY KEY, name TEXT, aliasname TEXT, ishide INTEGER, isinit INTEGER,
                   isinitshow INTEGER, bonecount INTEGER, type INTEGER);
CREATE TABLE spa (id INTEGER PRIMARY KEY, name TEXT, aliasname TEXT, ishide INTEGER, isinit INTEGER,
                  isinitshow INTEGER, bonecount INTEGER, type INTEGER);
CREATE TABLE toolbar (id INTEGER PRIMARY KEY, uid INTEGER, pagenum INTEGER, name TEXT, aliasname TEXT,
                      iconcount INTEGER, ismovetool INTEGER, isshowicon INTEGER, operationtype INTEGER,
                      painttype INTEGER, picksound TEXT, usesound TEXT, paddingx INTEGER, paddingy INTEGER);
CREATE TABLE toolbarspa (id INTEGER PRIMARY KEY, uid INTEGER, pagenum INTEGER, name TEXT, aliasname TEXT,
                         iconcount INTEGER, ismovetool INTEGER, isshowicon INTEGER, operationtype INTEGER,
                         painttype INTEGER, picksound TEXT, usesound TEXT, paddingx INTEGER, paddingy INTEGER);
CREATE TABLE operationspa (id INTEGER PRIMARY KEY, pid INTEGER, operationtype INTEGER, usename TEXT,
                           px INTEGER, py INTEGER);
