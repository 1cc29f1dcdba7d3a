#!/bin/sh
# Runs a test program inside a session bus of its own, with a private gnome-keyring unlocked by
# an empty password, in a home folder of its own: the tests never see the user's keyring.
# Without dbus-run-session or gnome-keyring-daemon the program still runs, against a bus
# address that leads nowhere, and its keyring tests skip with that reason; in CI (CI=true),
# where install-deps has installed both, that fails instead.
program="$1"
shift
root=$(mktemp -d /tmp/quintara-keyring-XXXXXX) || exit 1
trap 'rm -rf "$root"' EXIT INT TERM
export HOME="$root" XDG_DATA_HOME="$root/.local/share" XDG_CONFIG_HOME="$root/.config" \
       XDG_CACHE_HOME="$root/.cache" XDG_RUNTIME_DIR="$root/run" QUINTARA_PRIVATE_KEYRING=1
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY GNOME_KEYRING_CONTROL SSH_AUTH_SOCK

if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
    if [ "${CI:-}" = true ]; then
        echo "dbus-run-session or gnome-keyring-daemon is missing (scripts/install-deps installs both)" >&2
        exit 1
    fi
    echo "dbus-run-session or gnome-keyring-daemon is missing: the keyring tests will skip" >&2
    DBUS_SESSION_BUS_ADDRESS="unix:path=$root/no-bus" "$program" "$@"
    exit $?
fi

# The daemon leaves with the session bus that dbus-run-session closes when the program ends.
dbus-run-session -- sh -c '
    printf "quintara" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1
    "$@"
' sh "$program" "$@"
