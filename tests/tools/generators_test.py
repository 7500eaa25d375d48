#!/usr/bin/env python3
"""The asset generators reproduce the committed assets: each one runs into a temporary directory,
and any file it writes that differs from the committed one (or is not committed), and any committed
file in a folder a generator owns that it no longer writes, fails the test with its name."""
import filecmp
import os
import subprocess
import sys
import tempfile

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# (name, command relative to the repository, working directory, folders below assets/ it owns whole)
GENERATORS = [
    ("scenes", ["tools/scenegen/make_scenes.py"], "tools/scenegen", []),
    ("legacy scene", ["tools/scenegen/legacy.py"], "tools/scenegen", []),
    ("toolkit sandbox", ["tools/scenegen/toolkit_sandbox.py"], "tools/scenegen", ["templates/toolkit"]),
    ("weapons", ["tools/weapon_gallery/weapon_models.py"], ".", ["templates/weapons"]),
    ("level objects", ["tools/level_objects/make_level_objects.py"], ".", ["templates/level_objects"]),
    ("levels", ["tools/levels/make_levels.py"], ".", ["templates/levels"]),
]


def written_files(root):
    for base, _, files in os.walk(root):
        for f in files:
            yield os.path.relpath(os.path.join(base, f), root)


def compare(name, out, owned):
    """The problems of one generator's output in `out` (files below out/assets)."""
    problems = []
    assets = os.path.join(out, "assets")
    written = sorted(written_files(assets)) if os.path.isdir(assets) else []
    if not written:
        return [f"{name}: wrote nothing"]
    for rel in written:
        committed = os.path.join(REPO, "assets", rel)
        if not os.path.exists(committed):
            problems.append(f"{name}: writes assets/{rel}, which is not committed")
        elif not filecmp.cmp(committed, os.path.join(assets, rel), shallow=False):
            problems.append(f"{name}: assets/{rel} differs from what the generator writes")
    for folder in owned:
        here = os.path.join(REPO, "assets", folder)
        for rel in sorted(written_files(here)):
            if not os.path.exists(os.path.join(assets, folder, rel)):
                problems.append(f"{name}: assets/{folder}/{rel} is committed but no longer written")
    return problems


def run(name, command, cwd, out):
    args = [sys.executable, os.path.join(REPO, command[0])] + command[1:] + ["--out", out]
    done = subprocess.run(args, cwd=os.path.join(REPO, cwd), capture_output=True, text=True)
    return [] if done.returncode == 0 else [f"{name}: exited {done.returncode}: {done.stderr.strip()}"]


def main():
    problems = []
    with tempfile.TemporaryDirectory(prefix="heft-generators-") as tmp:
        for i, (name, command, cwd, owned) in enumerate(GENERATORS):
            out = os.path.join(tmp, str(i))
            os.makedirs(out)
            failed = run(name, command, cwd, out)
            problems += failed or compare(name, out, owned)
    for p in problems:
        print(p)
    print(f"{len(GENERATORS)} generators run, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
