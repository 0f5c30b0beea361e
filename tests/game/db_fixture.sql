-- A small content database for the query tests. Its shape differs from the shipped
-- one on purpose: "make" is missing, "toolbarspa" lacks "usesound", rows come out
-- of id order and some columns are NULL.
CREATE TABLE dress (id INTEGER PRIMARY KEY, name TEXT, ishide INTEGER, iconcount INTEGER);
INSERT INTO dress VALUES (2, 'hair', 0, 12);
INSERT INTO dress VALUES (1, 'shoes', 1, 5);
INSERT INTO dress VALUES (3, NULL, NULL, 7);

CREATE TABLE dressphoto (id INTEGER PRIMARY KEY, name TEXT);
INSERT INTO dressphoto VALUES (3, 'pp3.png');
INSERT INTO dressphoto VALUES (1, 'pp1.png');
INSERT INTO dressphoto VALUES (7, 'pp7.png');

CREATE TABLE spa (id INTEGER PRIMARY KEY, name TEXT, aliasname TEXT, ishide INTEGER, isinit INTEGER,
                  isinitshow INTEGER, bonecount INTEGER, type INTEGER, extra TEXT);
INSERT INTO spa VALUES (1, 'face', 'skin', 0, 1, 1, 3, 2, 'ignored');
INSERT INTO spa VALUES (2, 'hair_back', NULL, 1, NULL, 0, NULL, NULL, NULL);

CREATE TABLE toolbar (id INTEGER PRIMARY KEY, uid INTEGER, pagenum INTEGER, name TEXT, aliasname TEXT,
                      iconcount INTEGER, ismovetool INTEGER, isshowicon INTEGER, operationtype INTEGER,
                      painttype INTEGER, picksound TEXT, usesound TEXT, paddingx INTEGER, paddingy INTEGER);
INSERT INTO toolbar VALUES (12, 0, 2, 'lipstick', 'lip', 6, 1, 1, 1, 1, 'pick_lip', 'use_lip', -4, 9);
INSERT INTO toolbar VALUES (5, 0, 1, 'blush', 'cheek', 4, 1, 1, 1, 2, 'pick_blush', 'use_blush', 3, -2);
INSERT INTO toolbar VALUES (2, 0, 1, 'eyeshadow', 'eye', 8, 0, 2, 4, 0, 'pick_eye', 'use_eye', 0, 0);

CREATE TABLE toolbarspa (id INTEGER PRIMARY KEY, uid INTEGER, pagenum INTEGER, name TEXT, aliasname TEXT,
                         iconcount INTEGER, ismovetool INTEGER, isshowicon INTEGER, operationtype INTEGER,
                         painttype INTEGER, picksound TEXT, paddingx INTEGER, paddingy INTEGER);
INSERT INTO toolbarspa VALUES (5, 0, 1, 'sponge', NULL, 0, 1, 0, 0, 0, 'pick_sponge', 10, 20);
INSERT INTO toolbarspa VALUES (9, 5, 2, 'sponge2', NULL, 0, 1, 0, 0, 0, 'pick_sponge', 0, 0);

CREATE TABLE operationspa (id INTEGER PRIMARY KEY, pid INTEGER, operationtype INTEGER, usename TEXT,
                           px INTEGER, py INTEGER);
INSERT INTO operationspa VALUES (4, 5, 2, 'face_dirt', 6, -6);
INSERT INTO operationspa VALUES (1, 5, 1, 'face_foam', 0, 0);
INSERT INTO operationspa VALUES (8, 5, 4, 'bubbles', NULL, 12);
INSERT INTO operationspa VALUES (2, 9, 7, 'nose_mask', 1, 1);
