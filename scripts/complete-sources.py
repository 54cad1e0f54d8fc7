#!/usr/bin/env python3
# Development aid while several areas are written at once: prints the
# sources under src/ whose #include closure resolves, so that a file written
# against a header that does not exist yet does not break everyone's build.
import os, re, sys
root = sys.argv[1]
inc_dirs = [os.path.join(root, "include"), os.path.join(root, "src", "protected")]
pat = re.compile(r'^\s*#\s*include\s*[<"]((?:Kavrel|Tovrin)/[^>"]+|[A-Za-z]+/[^>"]+\.h)[>"]', re.M)
cache = {}
def resolve(name, here):
    for d in [here] + inc_dirs + [os.path.join(root, "framework", "include")]:
        p = os.path.join(d, name)
        if os.path.isfile(p):
            return p
    return None
def ok(path, seen):
    if path in cache:
        return cache[path]
    if path in seen:
        return True
    seen.add(path)
    try:
        text = open(path, errors="replace").read()
    except OSError:
        return False
    good = True
    for m in pat.finditer(text):
        name = m.group(1)
        p = resolve(name, os.path.dirname(path))
        if p is None:
            if name.startswith("Kavrel/") or name.startswith("Tovrin/") or os.path.isdir(os.path.join(inc_dirs[1], name.split("/")[0])):
                good = False
                break
            continue
        if not ok(p, seen):
            good = False
            break
    cache[path] = good
    return good
out = []
for dp, dn, fn in os.walk(os.path.join(root, "src")):
    if "protected" in dp.split(os.sep):
        continue
    for f in fn:
        if f.endswith(".cpp"):
            p = os.path.join(dp, f)
            if ok(p, set()):
                out.append(p)
            else:
                sys.stderr.write("skipping incomplete source " + p + "\n")
print(";".join(sorted(out)))
