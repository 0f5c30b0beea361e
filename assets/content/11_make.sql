-- Make-up: the bones prepared at set-up and the tools. The painted point is the finger moved by
-- (-paddingx, +paddingy), which the generator turns into the tip of the held tool picture.
INSERT INTO make (id, name, aliasname, ishide, isinit, isinitshow, bonecount, type) VALUES
  (1, 'model', '', 0, 0, 1, 1, 0),
  (2, 'hair', '', 0, 0, 1, 1, 0),
  (3, 'nose', '', 0, 0, 1, 1, 0),
  (4, 'lips', '', 0, 0, 1, 1, 0),
  (5, 'lipstick', 'lipstick', 0, 1, 0, 1, 0),
  (6, 'eyes', '', 0, 0, 1, 1, 0),
  (7, 'lens', '', 0, 0, 1, 1, 0),
  (8, 'eyelash', '', 0, 0, 1, 1, 0),
  (9, 'eyebrow', '', 0, 0, 1, 1, 0),
  (10, 'smile', '', 0, 0, 1, 1, 0);

-- operationtype: 1 paints the colour where the brush goes, 2 swaps the bone's picture,
-- 4 places a draggable decoration. isshowicon 2 lets the decorations be dragged about.
INSERT INTO toolbar (id, uid, pagenum, name, aliasname, iconcount, ismovetool, isshowicon, operationtype,
                     painttype, picksound, usesound, paddingx, paddingy) VALUES
  (1, 0, 1, 'lipstick', 'lipstick', 8, 1, 1, 1, 1, 'make_pick_click', 'make_use_lipstick', 65, 85),
  (2, 0, 1, 'blush', 'blush', 8, 1, 1, 1, 1, 'make_pick_compact', 'make_use_brush', 65, 85),
  (3, 0, 1, 'eyeshadow', 'eyeshadow', 8, 1, 1, 1, 1, 'make_pick_compact', 'make_use_brush', 65, 85),
  (4, 0, 1, 'eyeliner', 'eyeliner', 6, 1, 1, 1, 2, 'make_pick_click', 'make_use_pencil', 65, 85),
  (5, 0, 2, 'facepaint', 'facepaint', 8, 1, 1, 1, 1, 'make_pick_soft', 'make_use_brush', 65, 85),
  (6, 0, 2, 'glitter', 'glitter', 6, 1, 0, 1, 1, 'make_pick_sparkle', 'make_use_sparkle', 65, 85),
  (7, 0, 2, 'eyelash', 'eyelash', 6, 0, 1, 2, 0, 'make_pick_soft', '', 0, 0),
  (8, 0, 2, 'eyebrow', 'eyebrow', 6, 0, 1, 2, 0, 'make_pick_soft', '', 0, 0),
  (9, 0, 3, 'lens', 'lens', 8, 0, 1, 2, 0, 'make_pick_pop', '', 0, 0),
  (10, 0, 3, 'sticker', 'sticker', 8, 0, 2, 4, 0, 'make_pick_pop', 'make_use_slide', 0, 0),
  (11, 0, 3, 'gem', 'gem', 8, 0, 2, 4, 0, 'make_pick_sparkle', 'make_use_slide', 0, 0);
