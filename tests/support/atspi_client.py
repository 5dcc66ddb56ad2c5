#!/usr/bin/python3
"""Reads and presses a program's elements the way a screen reader does: over
AT-SPI, through the registry of the session bus in DBUS_SESSION_BUS_ADDRESS.

    atspi_client.py APP dump                  the tree: depth, role, name, value
    atspi_client.py APP find ROLE NAME        exit 0 when a showing node has them
    atspi_client.py APP press ROLE NAME [ACT] does the node's action (its first)
    atspi_client.py APP value ROLE NAME       prints the node's current value
    atspi_client.py APP expect FILE           every "role<TAB>name" line of FILE
                                              must be on a showing node

APP is the program's accessible name (its executable's name for Qt). Nodes
are looked for until --timeout seconds have passed (default 20), since a
program fills its tree as it starts. Roles are AT-SPI role names ("page tab",
"push button", "list item").
"""
import argparse
import sys
import time

import pyatspi

MAX_NODES = 20000  # a runaway tree is a failure, not a hang


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(node, depth=0, budget=None):
    """Yields (depth, node) depth first, children of hidden nodes included."""
    budget = budget if budget is not None else [MAX_NODES]
    if budget[0] <= 0:
        return
    budget[0] -= 1
    yield depth, node
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            yield from walk(child, depth + 1, budget)


def applications(name):
    desktop = pyatspi.Registry.getDesktop(0)
    found = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.name == name:
                found.append(app)
        except Exception:
            pass
    return found


def nodes(app_name):
    for app in applications(app_name):
        yield from walk(app)


def value_of(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None
    except Exception:
        return None


def describe(node):
    role = node.getRoleName()
    text = ""
    if role in ("text", "paragraph", "entry"):
        try:
            t = node.queryText()
            text = t.getText(0, min(t.characterCount, 60)).replace("\n", "\\n")
        except Exception:
            text = ""
    value = value_of(node)
    line = f"{role} '{node.name}'"
    if value is not None:
        line += f" value={value:g}"
    if text:
        line += f" text='{text}'"
    if not showing(node):
        line += " (hidden)"
    return line


def find(app_name, role, name):
    for _, node in nodes(app_name):
        try:
            if node.getRoleName() == role and node.name == name and showing(node):
                return node
        except Exception:
            continue
    return None


def until(timeout, probe):
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result or time.monotonic() > deadline:
            return result
        time.sleep(0.3)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--timeout", type=float, default=20.0)
    parser.add_argument("app")
    parser.add_argument("command", choices=["dump", "find", "press", "value", "expect"])
    parser.add_argument("args", nargs="*")
    a = parser.parse_args()

    if a.command == "dump":
        if not until(a.timeout, lambda: applications(a.app)):
            print(f"no program {a.app!r} on the bus", file=sys.stderr)
            return 1
        for depth, node in nodes(a.app):
            print("  " * depth + describe(node))
        return 0

    if a.command == "expect":
        wanted = []
        with open(a.args[0], encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line and not line.startswith("#"):
                    role, name = line.split("\t", 1)
                    wanted.append((role, name))

        def missing():
            seen = set()
            for _, node in nodes(a.app):
                try:
                    if showing(node):
                        seen.add((node.getRoleName(), node.name))
                except Exception:
                    pass
            return [w for w in wanted if w not in seen]

        left = wanted
        deadline = time.monotonic() + a.timeout
        while left and time.monotonic() < deadline:
            left = missing()
            if left:
                time.sleep(0.5)
        for role, name in left:
            print(f"missing: {role}\t{name}")
        print(f"{len(wanted) - len(left)} of {len(wanted)} found")
        return 1 if left else 0

    role, name = a.args[0], a.args[1]
    node = until(a.timeout, lambda: find(a.app, role, name))
    if node is None:
        print(f"no showing {role} {name!r} in {a.app!r}", file=sys.stderr)
        return 1
    if a.command == "find":
        return 0
    if a.command == "value":
        value = value_of(node)
        if value is None:
            return 1
        print(f"{value:g}")
        return 0
    # press
    action = node.queryAction()
    wanted = a.args[2] if len(a.args) > 2 else None
    for i in range(action.nActions):
        if wanted is None or action.getName(i) == wanted:
            return 0 if action.doAction(i) else 1
    print(f"{role} {name!r} has no action {wanted!r}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
