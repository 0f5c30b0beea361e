-- Clothing categories in button order. Ids 6, 7 and 8 are the dress, the top and the bottom,
-- which replace each other; ids of 10 and more get no button. hair_1 item (model id - 1) is the
-- princess's own hair.
INSERT INTO dress (id, name, ishide, iconcount) VALUES
  (1, 'hair_1', 0, 8),
  (2, 'crown', 1, 8),
  (3, 'earrings', 1, 8),
  (4, 'necklace', 1, 8),
  (5, 'shoes', 0, 8),
  (6, 'dress', 1, 8),
  (7, 'top', 0, 8),
  (8, 'bottom', 0, 8),
  (9, 'bag', 1, 8),
  (10, 'model', 1, 0);
