#!/usr/bin/env python3
"""Every name that docs/architecture.md puts in backticks exists in the tree.

A name is a code word (`StateModel::Edit`, `Loaded(History::Keep)`,
`txtGold`) or a path (`src/state/fields.h`, `fields.h`). Each word of a code
name must occur as a whole word in the sources; a path must name a file. Other
spans (numbers, file patterns, command lines) are not names and pass.

    check_names.py REPOSITORY

Before the document, it checks itself on names made up now, which it must
find missing.
"""
import pathlib
import re
import secrets
import subprocess
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
doc = root / "docs" / "architecture.md"

# The tree's files and words, once.
files = subprocess.run(["git", "-C", str(root), "ls-files"], capture_output=True, text=True,
                       check=True).stdout.split()
sources = [f for f in files if re.search(r"\.(h|cpp|inc|txt|cmake|sh|py|json|xml|desktop|1)$", f)
           or f.startswith("scripts/") or f.endswith("CMakeLists.txt")]
words = set()
for name in sources:
    try:
        words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", (root / name).read_text(errors="replace")))
    except (IsADirectoryError, FileNotFoundError):
        pass
basenames = {pathlib.PurePosixPath(f).name for f in files}
folders = {str(pathlib.PurePosixPath(f).parent) for f in files}
for folder in list(folders):
    parts = folder.split("/")
    for k in range(1, len(parts)):
        folders.add("/".join(parts[:k]))

def missing_names(text):
    missing = []
    for span in re.findall(r"`([^`\n]+)`", text):
        span = span.strip()
        if re.fullmatch(r"[\w./-]+\.(h|cpp|inc|md|sh|py|tsv|png|json|cmake|txt|1)", span) or (
                "/" in span and re.fullmatch(r"[\w./-]+/?", span) and not span.startswith("-")):
            path = span.rstrip("/")
            if path in files or path in folders or path in basenames:
                continue
            # A program by the path of its source: tools/make_icons, bench/startup.
            if any(path + ext in files for ext in (".cpp", ".sh", ".py")):
                continue
            if re.search(r"[*<>]", span) or span.startswith(("~", "$", "/")):
                continue
            missing.append(span)
            continue
        # A code name: an identifier with :: . -> and a call's arguments.
        code = re.fullmatch(r"([A-Za-z_][\w:.>-]*)(\(.*\))?", span)
        if not code:
            continue
        head = code.group(1)
        if re.fullmatch(r"0x[0-9A-Fa-f]+", head):
            continue
        # Words in quotes are an example's own text ("txtSteps"), not names.
        for word in re.findall(r"[A-Za-z_]\w*", re.sub(r'"[^"]*"', "", span)):
            if word not in words:
                missing.append(f"{span} ({word})")
                break
    return missing


made_up = "Gone" + secrets.token_hex(4)
probe = f"`StateModel::{made_up}`, `{made_up}(History::Keep)` and `src/state/{made_up}.h`"
if len(missing_names(probe)) != 3:
    print("check_names.py does not find made-up names missing: " + probe)
    sys.exit(2)

missing = missing_names(doc.read_text(encoding="utf-8"))
if missing:
    print(f"{doc.name} names what the tree does not hold:")
    for name in sorted(set(missing)):
        print("  " + name)
    sys.exit(1)
print(f"{doc.name}: every name it puts in backticks is in the tree.")
