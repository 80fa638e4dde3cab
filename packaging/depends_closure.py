#!/usr/bin/env python3
"""Prints the packages a minimal install of the given ones brings, one a
line: each package's Depends and Pre-Depends, recursively, taking the first
choice of each alternative as apt does on a fresh system (for a virtual
package, its installed provider if there is one, else its first).

Usage: depends_closure.py 'DEPENDS FIELD' [PACKAGE...]
  The field in the form of a package's Depends ("a, b | c (>= 1)")."""
import re
import subprocess
import sys


def first_choices(field):
    """The first alternative of each group of a Depends field."""
    names = []
    for group in field.split(","):
        group = group.strip()
        if group:
            names.append(re.split(r"[\s|(:]", group, maxsplit=1)[0])
    return names


def installed(package):
    result = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                            capture_output=True, text=True)
    return result.stdout.endswith("install ok installed")


def depends_of(packages):
    """{package: [chosen dependency]} from one apt-cache call."""
    output = subprocess.run(
        ["apt-cache", "depends", "--no-recommends", "--no-suggests", "--no-conflicts",
         "--no-breaks", "--no-replaces", "--no-enhances", *packages],
        capture_output=True, text=True, check=True).stdout
    groups = {}  # package: [[(alternative, [provider])]]
    current = None
    group_open = False
    for line in output.splitlines():
        if not line.startswith(" "):
            current = line.strip()
            groups[current] = []
            group_open = False
        elif line.startswith("    "):  # a provider of the virtual package above
            groups[current][-1][-1][1].append(line.strip())
        elif match := re.match(r" ([ |])(?:Pre)?Depends: (\S+)", line):
            if not group_open:
                groups[current].append([])
            groups[current][-1].append((match.group(2), []))
            group_open = match.group(1) == "|"
    return {package: [pick(group) for group in chosen] for package, chosen in groups.items()}


def pick(group):
    for name, _ in group:
        if not name.startswith("<"):
            return name
    name, providers = group[0]
    for provider in providers:
        if installed(provider):
            return provider
    return providers[0] if providers else name.strip("<>")


def main():
    wanted = first_choices(sys.argv[1]) + sys.argv[2:]
    seen = set()
    while wanted:
        batch = sorted(set(wanted) - seen)
        seen.update(batch)
        wanted = [d for deps in depends_of(batch).values() for d in deps] if batch else []
    print("\n".join(sorted(seen)))


if __name__ == "__main__":
    main()
