#!/bin/sh
# A person's first minute with the game, played through the real program under a virtual display:
# from the title into a single player game, a few steps, the pause menu, the settings and back, out
# to the title and QUIT. Passes when the program ends by itself with exit code 0 and has saved the
# settings.
# usage: scripted_play.sh PROGRAM
set -u
program=$1
if [ -z "${DISPLAY:-}" ]; then echo "[  SKIPPED ] no display (run under xvfb-run)"; exit 0; fi
if ! command -v xdotool >/dev/null; then echo "xdotool is missing (scripts/setup installs it)"; exit 1; fi

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

# One run at a given pause between keys (seconds).
play() {
  pause=$1
  rm -rf "$folder/vex-mor"
  APPDATA=$folder SDL_AUDIO_DRIVER=dummy timeout -s KILL 150 "$program" --api http://127.0.0.1:9 --mute --seed 7 --windowed \
    >"$folder/out.txt" 2>&1 &
  pid=$!

  # The window, once it is up (the first frames may take a while on a busy machine).
  window=""
  for _ in $(seq 1 120); do
    window=$(xdotool search --name '^vex-mor$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
  done
  if [ -z "$window" ]; then echo "the window never appeared"; cat "$folder/out.txt"; kill $pid 2>/dev/null; return 1; fi
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  # The pointer rests in a corner where no screen has a widget, so it never takes the menus' focus.
  xdotool mousemove --window "$window" 4 4
  sleep 2

  # One key at a time, each given time for a frame or two to see it: two presses of one key within
  # a single frame count once.
  press() {
    for k in "$@"; do xdotool key "$k"; sleep "$pause"; done
    sleep 0.5
  }
  press Return                                 # title: SINGLE PLAYER
  xdotool keydown d; sleep 1; xdotool keyup d  # walk right a little
  press space                                  # dash
  press Escape                                 # pause
  press Down Return                            # SETTINGS
  press Up Return                              # BACK (the focus wraps to the last widget) to the pause menu
  press Down Down Return                       # QUIT TO MENU
  press Up Return                              # title: QUIT

  status=124
  for _ in $(seq 1 60); do
    if ! kill -0 $pid 2>/dev/null; then wait $pid; status=$?; break; fi
    sleep 0.5
  done
  if [ $status = 124 ]; then echo "the program did not end"; kill $pid 2>/dev/null; wait $pid 2>/dev/null; cat "$folder/out.txt"; return 1; fi
  if [ $status != 0 ]; then echo "exit code $status"; cat "$folder/out.txt"; return 1; fi
  if [ ! -f "$folder/vex-mor/settings.ini" ]; then echo "the settings were never saved"; return 1; fi
  echo "played through and quit"
  return 0
}

# A busy machine can drop a frame long enough to fold two keys into one; a run that went astray is
# played once more, slower, in a fresh program.
play 0.7 && exit 0
echo "trying again with slower keys"
play 2.0
