-- The spa: bones prepared at set-up, the tools on their pages and what each tool does.
-- Tool pictures are drawn so that with these paddings and offsets the effect lands under the
-- tip of the held tool (the generator draws the tip where the numbers put it).
INSERT INTO spa (id, name, aliasname, ishide, isinit, isinitshow, bonecount, type) VALUES
  (1, 'model', '', 0, 0, 1, 1, 0),
  (2, 'hair', '', 0, 0, 1, 1, 0),
  (3, 'eyes', '', 0, 0, 1, 1, 0),
  (4, 'eyebrow', '', 0, 0, 1, 1, 0),
  (5, 'lips', '', 0, 0, 1, 1, 0),
  (6, 'blink', '', 1, 0, 1, 1, 0),
  (7, 'eyemask_1', '', 1, 0, 0, 1, 0),
  (8, 'eyemask_2', '', 1, 0, 0, 1, 0),
  (9, 'drops_hair', '', 1, 0, 0, 1, 0);

INSERT INTO toolbarspa (id, uid, pagenum, name, aliasname, iconcount, ismovetool, isshowicon, operationtype,
                        painttype, picksound, usesound, paddingx, paddingy) VALUES
  (1, 0, 1, 'cotton', '', 0, 1, 0, 0, 0, 'spa_pick_soft', 'spa_use_rub', 45, 55),
  (2, 0, 1, 'spray', '', 0, 1, 0, 0, 0, 'spa_pick_bottle', 'spa_use_spray', 45, 55),
  (3, 0, 1, 'dryer', '', 0, 1, 0, 0, 0, 'spa_pick_click', 'spa_use_dryer', 45, 55),
  (4, 0, 1, 'foam', '', 0, 1, 0, 0, 0, 'spa_pick_bottle', 'spa_use_foam', 45, 55),
  (5, 0, 1, 'sponge', '', 0, 1, 0, 0, 0, 'spa_pick_soft', 'spa_use_wipe', 45, 55),
  (6, 0, 2, 'ointment', '', 0, 1, 0, 0, 0, 'spa_pick_bottle', 'spa_use_dab', 45, 55),
  (7, 0, 2, 'maskbrush', '', 0, 1, 0, 0, 0, 'spa_pick_soft', 'spa_use_brush', 45, 55),
  (8, 0, 2, 'towel', '', 0, 1, 0, 0, 0, 'spa_pick_soft', 'spa_use_wipe', 45, 55),
  (9, 0, 2, 'cucumber', '', 0, 1, 0, 0, 0, 'spa_pick_crisp', 'spa_use_place', 0, 0),
  (11, 0, 2, 'nosestrip', '', 0, 1, 0, 0, 0, 'spa_pick_paper', 'spa_use_place', 0, 0),
  (10, 0, 3, 'steamer', '', 0, 1, 0, 0, 0, 'spa_pick_click', 'spa_use_steam', 45, 55),
  (12, 0, 3, 'cream', '', 0, 1, 0, 0, 0, 'spa_pick_jar', 'spa_use_rub', 45, 55),
  (13, 0, 3, 'roller', '', 0, 1, 0, 0, 0, 'spa_pick_crisp', 'spa_use_roll', 45, 55),
  (14, 0, 3, 'serum', '', 0, 1, 0, 0, 0, 'spa_pick_bottle', 'spa_use_drip', 45, 55),
  (15, 0, 3, 'poreserum', '', 0, 1, 0, 0, 0, 'spa_pick_bottle', 'spa_use_bubble', 45, 55);

-- Types: 1 lays spa2/<usename>.png along the path, 2 shows it whole and wipes it, 3 wipes what
-- type 1 laid, 4 trails the particles <usename>.plist, 7 lays the eye or nose masks.
INSERT INTO operationspa (id, pid, operationtype, usename, px, py) VALUES
  (1, 1, 2, 'dirt', 20, 30),
  (2, 2, 4, 'particle_mist', 20, 30),
  (3, 3, 4, 'particle_wind', 20, 30),
  (4, 4, 1, 'foam', 20, 30),
  (5, 5, 3, 'foam', 20, 30),
  (6, 5, 4, 'particle_bubbles', 20, 30),
  (7, 6, 2, 'pimple', 20, 30),
  (8, 6, 4, 'particle_sparkle', 20, 30),
  (9, 7, 1, 'mask', 20, 30),
  (10, 8, 3, 'mask', 20, 30),
  (11, 8, 3, 'cream', 20, 30),
  (12, 9, 7, 'eyemask', 0, 0),
  (13, 11, 7, 'nosemask', 0, 0),
  (14, 10, 4, 'particle_steam', 20, 30),
  (15, 12, 1, 'cream', 20, 30),
  (16, 13, 3, 'cream', 20, 30),
  (17, 13, 4, 'particle_sparkle', 20, 30),
  (18, 14, 1, 'glow', 20, 30),
  (19, 14, 4, 'particle_drops', 20, 30),
  (20, 15, 4, 'particle_bubbles', 20, 30),
  (21, 10, 1, 'dew', 20, 30);
