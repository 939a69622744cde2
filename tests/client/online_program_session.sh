#!/bin/sh
# Runs the end-to-end tests of the real client (OnlineProgram.*) in a session of their own: HOME and
# XDG_RUNTIME_DIR are fresh folders and a private D-Bus session has a new GNOME Keyring, unlocked,
# so the client's saved sign-in lands there and never in the user's own keyring. The display is
# the caller's (the test runs under xvfb-run). Without the tools the tests skip themselves.
# Usage: online_program_session.sh TEST_PROGRAM
set -eu
program=$1
for tool in dbus-run-session gnome-keyring-daemon xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        VEXMOR_ONLINE_SESSION="missing $tool" exec "$program" --gtest_filter='OnlineProgram.*'
    fi
done
. "$(dirname "$0")/../support/private_session.sh"
env HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" VEXMOR_ONLINE_SESSION=ready \
    dbus-run-session -- sh -c "$unlocked_keyring" sh "$program" --gtest_filter='OnlineProgram.*'
