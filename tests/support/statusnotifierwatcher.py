"""A status-notifier watcher on the session bus, for tests that need one
whose answer they choose: `host` (a host has registered with it), `no-host`
(none has), `untold` (it has no IsStatusNotifierHostRegistered property).
Prints "ready" once it owns the watcher's name; ends when its standard
input closes."""

import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"


def main():
    mode = sys.argv[1]
    state = "" if mode == "untold" else (
        '<property name="IsStatusNotifierHostRegistered" type="b" access="read"/>')
    node = Gio.DBusNodeInfo.new_for_xml(
        '<node><interface name="%s">%s</interface></node>' % (WATCHER, state))
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def get_property(_conn, _sender, _path, _interface, _name):
        return GLib.Variant("b", mode == "host")

    bus.register_object("/StatusNotifierWatcher", node.interfaces[0], None, get_property, None)
    loop = GLib.MainLoop()
    Gio.bus_own_name_on_connection(bus, WATCHER, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("ready", flush=True),
                                   lambda *_: loop.quit())
    GLib.io_add_watch(GLib.IOChannel.unix_new(0), GLib.PRIORITY_DEFAULT,
                      GLib.IOCondition.IN | GLib.IOCondition.HUP, lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
