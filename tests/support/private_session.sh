# Sourced by the scripts that run tests in a session of their own, away from the user's HOME and
# keyring: makes $tmp with fresh folders $tmp/home and $tmp/run (mode 700, for XDG_RUNTIME_DIR).
# The bus starts the keyring daemon on demand and an unlock starts one of its own; neither ends
# with the bus, and a daemon left behind keeps the test's output open, so the test never ends.
# Everything started in the session carries this run's XDG_RUNTIME_DIR: at exit exactly those
# processes are ended, and $tmp goes.
tmp=$(mktemp -d)
cleanup() {
    for p in /proc/[0-9]*; do
        if grep -qsz "^XDG_RUNTIME_DIR=$tmp/run\$" "$p/environ"; then
            kill "${p#/proc/}" 2>/dev/null || true
        fi
    done
    rm -rf "$tmp"
}
trap cleanup EXIT
mkdir -p "$tmp/home" "$tmp/run"
chmod 700 "$tmp/run"

# For `dbus-run-session -- sh -c "$unlocked_keyring" sh PROGRAM ARGS...`: a new GNOME Keyring,
# unlocked, as the session's Secret Service, then the program.
unlocked_keyring='eval "$(printf test | gnome-keyring-daemon --unlock --components=secrets)"; export GNOME_KEYRING_CONTROL; exec "$@"'
