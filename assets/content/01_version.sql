-- The content version. Raise it whenever any row of these files changes: a player whose
-- copy of the database has a lower version gets the new content at the next launch, with
-- the album's photos carried over.
PRAGMA user_version = 3;
