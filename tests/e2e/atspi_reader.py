#!/usr/bin/python3
"""Reads a running program over AT-SPI as a screen reader does, and prints JSON.

    atspi_reader.py dump PID          what the program shows a reader
    atspi_reader.py press PID NAME    invokes the press action of the link named NAME
    atspi_reader.py listen PID COUNT ROLE
        prints "ready", then a JSON line for each focus change it hears; after a line
        "go" on its input it answers "going" and records instead, and once it has
        recorded COUNT focus changes to objects of role ROLE (or after a minute) it
        prints what it recorded
    atspi_reader.py quiet PID SECONDS
        finds the ticker (the one label with an action), prints "ready", then a JSON
        line for each object event it hears; after a line "go" on its input it answers
        "going", records every object event for SECONDS seconds and prints them, each
        marked with whether the ticker sent it
"""
import json
import sys
import time

import pyatspi
from gi.repository import GLib


def find_application(pid, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid and app.childCount > 0:
                    return app
            except Exception:  # an application that went away while being listed
                pass
        time.sleep(0.25)
    raise SystemExit(f"no accessible application with process id {pid}")


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def walk(obj, visit, parent=None):
    if obj is None:
        return
    if not visit(obj, parent):
        return
    for child in obj:
        walk(child, visit, obj)


def dump(app):
    window = app[0]
    result = {"windows": app.childCount, "window": window.name, "window_role": window.getRoleName(), "tables": [], "links": [],
              "pages": [], "labelled": {}, "headings": [], "images": [], "pressable_texts": []}

    def visit(obj, parent):
        role = obj.getRole()
        if role == pyatspi.ROLE_TABLE:
            table = obj.queryTable()
            cells, focused = [], None
            for r in range(min(table.nRows, 3)):
                row = []
                for c in range(table.nColumns):
                    cell = table.getAccessibleAt(r, c)
                    row.append(cell.name)
                    if cell.getState().contains(pyatspi.STATE_FOCUSED):
                        focused = [r, c]
                cells.append(row)
            result["tables"].append({
                "focused": focused,
                "rows": table.nRows,
                "columns": table.nColumns,
                "headers": [table.getColumnHeader(c).name for c in range(table.nColumns)],
                "first_rows": cells,
                "showing": showing(obj),
            })
            return False  # its cells are read through the table
        if role == pyatspi.ROLE_HEADING:
            result["headings"].append(obj.name)
        if role == pyatspi.ROLE_IMAGE:
            result["images"].append(obj.name)
        if role == pyatspi.ROLE_LABEL and obj.queryAction().nActions > 0:
            result["pressable_texts"].append(obj.name)
        if role == pyatspi.ROLE_LINK:
            in_page = parent is not None and parent.getRole() != pyatspi.ROLE_PANEL \
                and parent.getRole() != pyatspi.ROLE_FILLER
            action = obj.queryAction()
            entry = {"name": obj.name, "showing": showing(obj),
                     "actions": [action.getName(i).lower() for i in range(action.nActions)]}
            (result.setdefault("page_links", []) if in_page else result["links"]).append(entry)
        if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and obj.name \
                and obj.getState().contains(pyatspi.STATE_MULTI_LINE):
            text = obj.queryText()
            result["pages"].append({"name": obj.name, "showing": showing(obj),
                                    "characters": text.characterCount, "links": obj.childCount,
                                    "text": text.getText(0, -1)})
        for relation in obj.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                result["labelled"][relation.getTarget(0).name] = obj.name
        return True

    walk(window, visit)
    return result


def press(app, name):
    found = []

    def visit(obj, parent):
        if obj.getRole() == pyatspi.ROLE_TABLE:
            return False
        if obj.getRole() == pyatspi.ROLE_LINK and obj.name == name:
            found.append(obj)
        return not found

    walk(app[0], visit)
    if not found:
        raise SystemExit(f"no link named {name!r}")
    action = found[0].queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            return {"pressed": action.doAction(i)}
    raise SystemExit(f"the link {name!r} has no press action")


def listen(app, count, role, cap_seconds=60):
    recorded = []
    going = False

    def stop():
        pyatspi.Registry.stop()
        return False

    def on_focus(event):
        if event.detail1 != 1:
            return
        entry = {"role": event.source.getRoleName(), "name": event.source.name}
        if not going:
            print(json.dumps(entry), flush=True)
            return
        recorded.append(entry)
        if sum(1 for e in recorded if e["role"] == role) >= count:
            stop()

    def on_input(source, condition):
        nonlocal going
        line = sys.stdin.readline()
        if line.strip() == "go":
            going = True
            print("going", flush=True)
        return bool(line)  # watched until the end of the input

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    GLib.timeout_add(int(cap_seconds * 1000), stop)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()
    return recorded


def describe(event, ticker):
    source = event.source
    try:
        role, name = source.getRoleName(), source.name
    except Exception:  # a source that went away since
        role, name = "", ""
    return {"type": event.type, "role": role, "name": name, "ticker": source == ticker}


def find_ticker(app):
    found = []

    def visit(obj, parent):
        if obj.getRole() == pyatspi.ROLE_TABLE:
            return False
        if obj.getRole() == pyatspi.ROLE_LABEL and obj.queryAction().nActions > 0:
            found.append(obj)
        return True

    walk(app[0], visit)
    if len(found) != 1:
        raise SystemExit(f"{len(found)} labels with an action, not the ticker alone")
    return found[0]


def quiet(app, seconds):
    ticker = find_ticker(app)
    recorded = []
    going = False

    def stop():
        pyatspi.Registry.stop()
        return False

    def on_event(event):
        entry = describe(event, ticker)
        if going:
            recorded.append(entry)
        else:
            print(json.dumps(entry), flush=True)

    def on_input(source, condition):
        nonlocal going
        line = sys.stdin.readline()
        if line.strip() == "go" and not going:
            going = True
            print("going", flush=True)
            GLib.timeout_add(int(seconds * 1000), stop)
        return bool(line)

    # Every object event: names, text, states, children, bounds, visible data.
    pyatspi.Registry.registerEventListener(on_event, "object")
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    GLib.timeout_add(120 * 1000, stop)
    GLib.idle_add(lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()
    return recorded


def main():
    command, pid = sys.argv[1], int(sys.argv[2])
    app = find_application(pid)
    if command == "dump":
        print(json.dumps(dump(app)))
    elif command == "listen":
        print(json.dumps(listen(app, int(sys.argv[3]), sys.argv[4])))
    elif command == "quiet":
        print(json.dumps(quiet(app, float(sys.argv[3]))))
    elif command == "press":
        print(json.dumps(press(app, sys.argv[3])))
    else:
        raise SystemExit(f"unknown command {command}")


if __name__ == "__main__":
    main()
