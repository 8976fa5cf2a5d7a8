#!/bin/sh
# Runs a command inside the current D-Bus session with a fresh, unlocked
# keyring of its own, so the credential store path of the secret store runs
# against the real thing. Start it under dbus-run-session.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" XDG_CONFIG_HOME="$home/config"
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'velk-test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
"$@"
