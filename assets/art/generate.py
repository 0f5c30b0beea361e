#!/usr/bin/env python3
"""Generates every picture, armature export file and particle description of Lumora.

usage: generate.py --db BUILD/assets/dress.db --out BUILD/assets [--stamp FILE] [--only PREFIX]"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lumora_art import build  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--db", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--stamp")
    ap.add_argument("--jobs", type=int)
    args = ap.parse_args()
    try:
        build.run(args.db, args.out, jobs=args.jobs)
    except Exception as e:  # one clear line for the build log, then the failure status
        print(f"art: generation failed: {type(e).__name__}: {e}", file=sys.stderr)
        if os.environ.get("LUMORA_ART_TRACE"):
            raise
        return 1
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("ok\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
