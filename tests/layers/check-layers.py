#!/usr/bin/env python3
"""Fails on an #include that runs up the layers written in layers.txt, naming the file and line.

usage: check-layers.py LAYERS_FILE SOURCE_ROOT
"""
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".hpp", ".h", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Layers:
    def __init__(self):
        self.floors = []       # folder -> floor number, lowest first
        self.folder_floor = {}
        self.beside = {}       # folder -> highest floor it may include
        self.allowed = {}      # (file, included file) -> reason
        self.scanned = []      # top folders whose files are checked

    def floor_of(self, path):
        """The floor of a file: the longest folder named in the table that holds it. A folder
        written with a trailing slash holds only the files directly in it."""
        folder = os.path.dirname(path)
        if folder + "/" in self.folder_floor:
            return folder + "/", self.folder_floor[folder + "/"]
        while folder:
            if folder in self.folder_floor:
                return folder, self.folder_floor[folder]
            if folder in self.beside:
                return folder, None
            folder = os.path.dirname(folder)
        return None, None


def read_layers(path):
    layers = Layers()
    problems = []
    with open(path, encoding="utf-8") as table:
        for number, raw in enumerate(table, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == "floor":
                floor = len(layers.floors)
                layers.floors.append(words[1:])
                for folder in words[1:]:
                    layers.folder_floor[folder] = floor
            elif words[0] == "beside" and len(words) == 4 and words[2] == "on":
                if words[3] not in layers.folder_floor:
                    problems.append(f"{path}:{number}: no floor holds {words[3]}")
                else:
                    layers.beside[words[1]] = layers.folder_floor[words[3]]
            elif words[0] == "allow" and len(words) >= 5 and words[3] == "because":
                layers.allowed[(words[1], words[2])] = " ".join(words[4:])
            elif words[0] == "scan":
                layers.scanned.extend(words[1:])
            else:
                problems.append(f"{path}:{number}: cannot read this line: {line}")
    return layers, problems


def resolve(include, source, root, top_folders):
    """The included file relative to the root, or None for a header from outside the project."""
    if include.split("/", 1)[0] in top_folders:
        return include
    beside = os.path.normpath(os.path.join(os.path.dirname(source), include))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    return None


def check(layers, root):
    problems = []
    used_exceptions = set()
    top_folders = {folder.split("/", 1)[0] for floor in layers.floors for folder in floor}
    top_folders |= {folder.split("/", 1)[0] for folder in layers.beside}
    for scanned in layers.scanned:
        for folder, _, files in sorted(os.walk(os.path.join(root, scanned))):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                source = os.path.relpath(os.path.join(folder, name), root)
                problems += check_file(layers, root, source, top_folders, used_exceptions)
    for source, include in sorted(set(layers.allowed) - used_exceptions):
        problems.append(f"layers.txt allows {source} to include {include}, which it no longer does: "
                        "delete the exception")
    return problems


def check_file(layers, root, source, top_folders, used_exceptions):
    problems = []
    home, floor = layers.floor_of(source)
    if home is None:
        return [f"{source}: no floor of layers.txt holds this file"]
    reach = floor if floor is not None else layers.beside[home]
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = resolve(match.group(1), source, root, top_folders)
            if included is None:
                continue
            target, target_floor = layers.floor_of(included)
            if target == home:
                continue
            if target is not None and target_floor is not None and target_floor <= reach:
                continue
            if (source, included) in layers.allowed:
                used_exceptions.add((source, included))
                continue
            where = target if target is not None else "a folder outside the floors"
            problems.append(f"{source}:{number}: includes {included} from {where}, above {home}")
    return problems


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    layers, problems = read_layers(sys.argv[1])
    if not problems:
        problems = check(layers, sys.argv[2])
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print("every include follows the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
