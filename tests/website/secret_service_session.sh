#!/bin/sh
# Runs the website tests of the saved sign-in against a real Secret Service without touching the
# user's own keyring: HOME and XDG_RUNTIME_DIR are fresh folders, no display is named (so no unlock
# prompt can open and wait for a person), and
#   unlocked: a private D-Bus session whose Secret Service is a new GNOME Keyring, unlocked;
#   locked:   a private D-Bus session whose keyring was never unlocked (no prompt can answer);
#   absent:   no D-Bus session at all, the store the game finds on a bare system.
# Usage: secret_service_session.sh unlocked|locked|absent TEST_PROGRAM
set -eu
mode=$1
program=$2
. "$(dirname "$0")/../support/private_session.sh"

case $mode in
unlocked | locked)
    if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
        VEXMOR_SECRET_SERVICE=missing-tools exec "$program" --gtest_filter='SecretService*'
    fi
    if [ "$mode" = locked ]; then
        # The bus starts the keyring on first use, with no keyring anybody unlocked.
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" VEXMOR_SECRET_SERVICE=locked \
            dbus-run-session -- "$program" --gtest_filter='SecretServiceMissing.*'
    else
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" VEXMOR_SECRET_SERVICE=unlocked \
            dbus-run-session -- sh -c "$unlocked_keyring" sh "$program" --gtest_filter='SecretService.*'
    fi
    ;;
absent)
    env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" \
        VEXMOR_SECRET_SERVICE=absent "$program" --gtest_filter='SecretServiceMissing.*'
    ;;
*)
    echo "usage: $0 unlocked|locked|absent TEST_PROGRAM" >&2
    exit 2
    ;;
esac
