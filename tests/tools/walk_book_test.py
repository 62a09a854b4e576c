#!/usr/bin/env python3
"""The shipped book under `tessaly walk --runs 10000`: every ending reached,
at least 99 % of the pages with text, no engine message, no loop and no run
stuck on a page with no way on.
Usage: walk_book_test.py TESSALY SOURCE_DIR"""
import json
import subprocess
import sys

TESSALY, SOURCE = sys.argv[1], sys.argv[2]

run = subprocess.run([TESSALY, "walk", SOURCE + "/book/glass_harbour", "--runs", "10000", "--seed", "1", "--json"],
                     capture_output=True, text=True)
if run.returncode != 0:
    sys.exit("walk failed: " + run.stderr)
out = json.loads(run.stdout)
problems = []
missed = [e["paragraph"] for e in out["endings"] if e["count"] == 0]
if missed:
    problems.append(f"endings never reached: {missed}")
visits = out["visits"]
reached = sum(1 for count in visits.values() if count > 0)
if reached < 0.99 * len(visits):
    never = sorted(int(p) for p, count in visits.items() if count == 0)
    problems.append(f"pages reached: {reached} of {len(visits)}; never: {never}")
if out["messages"]:
    problems.append(f"engine messages: {out['messages']}")
if out["loops"]:
    problems.append(f"loops: {out['loopRuns']}")
if out["stuck"]:
    problems.append(f"runs stuck: {out['stuck']}")
print(f"{len(out['endings']) - len(missed)} of {len(out['endings'])} endings, {reached} of {len(visits)} pages")
sys.exit("\n".join(problems) if problems else 0)
