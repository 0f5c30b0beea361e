#!/usr/bin/env python3
"""Builds the content database from SQL files, in name order, atomically.

The files must set a content version ("PRAGMA user_version = N;", N above 0): the game
replaces a player's copy whose version is lower.
"""
import os
import sqlite3
import sys


def main() -> int:
    if len(sys.argv) < 3:
        print("usage: build_db.py OUT.db FILE.sql...", file=sys.stderr)
        return 2
    out = sys.argv[1]
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    tmp = out + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    conn = sqlite3.connect(tmp)
    try:
        for path in sorted(sys.argv[2:]):
            with open(path, encoding="utf-8") as f:
                try:
                    conn.executescript(f.read())
                except sqlite3.Error as e:
                    print(f"build_db.py: {path}: {e}", file=sys.stderr)
                    return 1
        conn.commit()
        version = conn.execute("PRAGMA user_version").fetchone()[0]
        if version < 1:
            print("build_db.py: no content version (PRAGMA user_version = N;) in the SQL files",
                  file=sys.stderr)
            return 1
    finally:
        conn.close()
    os.replace(tmp, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
