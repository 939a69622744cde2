#!/bin/sh
# Runs the website tests of the saved sign-in against a real Secret Service without touching the
# user's own keyring: HOME and XDG_RUNTIME_DIR are fresh folders, no display is named (so even a
# password dialog asked for by mistake cannot open and wait for a person; the tests fail on it), and
#   unlocked: a private D-Bus session whose Secret Service is a new GNOME Keyring, unlocked;
#   locked:   the same keyring, which the test locks after saving into it;
#   empty:    a private D-Bus session whose keyring daemon holds no keyring at all (making the
#             first one would need a password);
#   absent:   no D-Bus session at all, the store the game finds on a bare system.
# Usage: secret_service_session.sh unlocked|locked|empty|absent TEST_PROGRAM
set -eu
mode=$1
program=$2
. "$(dirname "$0")/../support/private_session.sh"

case $mode in
unlocked | locked | empty)
    if ! command -v dbus-run-session >/dev/null 2>&1 || ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
        VEXMOR_SECRET_SERVICE=missing-tools exec "$program" --gtest_filter='SecretStore*'
    fi
    case $mode in
    unlocked) tests='SecretStore.*' ;;
    locked) tests='SecretStoreLocked.*' ;;
    empty) tests='SecretStoreMissing.*' ;;
    esac
    if [ "$mode" = empty ]; then
        # The bus starts the keyring daemon on first use, with no keyring in it.
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" VEXMOR_SECRET_SERVICE=empty \
            dbus-run-session -- "$program" --gtest_filter="$tests"
    else
        env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" VEXMOR_SECRET_SERVICE="$mode" \
            dbus-run-session -- sh -c "$unlocked_keyring" sh "$program" --gtest_filter="$tests"
    fi
    ;;
absent)
    env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" \
        VEXMOR_SECRET_SERVICE=absent "$program" --gtest_filter='SecretStoreMissing.*'
    ;;
*)
    echo "usage: $0 unlocked|locked|empty|absent TEST_PROGRAM" >&2
    exit 2
    ;;
esac
