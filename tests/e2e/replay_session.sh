#!/usr/bin/env bash
# Recorded games on the real binary. A game is played with xdotool and ended from the menu, a name is
# typed into the score table, and the game is watched again from the top-scores screen (Down picks the
# new row, Enter plays it, F fast-forwards, P pauses, Escape leaves). After the program has left,
# `quorvax --replay replays/last.qvr --verify` must report the score that "hiscores.dat" holds for the
# game, and so must the row's own file. Then damaged recordings: on the command line a clear message
# and exit status 1; on the screen, "Watch Last Game" of the options menu names the damaged file, and
# the program goes on and leaves normally. Pictures of each step are kept in build/replay-session/.
set -u
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
shots="$build/replay-session"
on_exit='[ -n "${game:-}" ] && kill -9 "$game" 2>/dev/null; rm -rf "$work"'
. "$(dirname "$0")/../support/xvfb.sh"

copy_game "$build" "$work"
crlf "[Windowed]" "True" "[Screen Width]" "800" "[Screen Height]" "600" \
     "[Playfield Width]" "800" "[Playfield Height]" "600" "[Control Type]" "Keyboard" \
     "[Difficulty]" "1" > "$work/Config.txt"
checksum() { printf '%s' "$1" | od -An -v -tu1 | tr -s ' ' '\n' | awk '{ s += $1 } END { print s + 0 }'; }
empty_row_sum=$(checksum "0Nobody")
for row in $(seq 1 30); do crlf "0" "" "Nobody" "" "$empty_row_sum"; done > "$work/hiscores.dat"

rm -rf "$shots"; mkdir -p "$shots"
start_xvfb
cd "$work"
start_game() {
  "$work/quorvax" >"$work/out.log" 2>&1 &
  game=$!
  wait_for_window "$game" "$work/out.log"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
alive() { kill -0 "$game" 2>/dev/null || { cat "$work/out.log"; fail "the game ended during: $1"; }; }
key() { xdotool key --delay 120 "$@"; sleep 0.3; }
snap() { sleep "${2:-0.5}"; import -window "$window" "$shots/$1.png" || fail "no screenshot $1"; }

start_game
sleep 4
key space
sleep 3  # GET READY
# Flown blind as in the play session: long enough that some enemy is hit whatever the game's random
# start (a game that scores nothing has no row to watch), short enough that all three ships are seldom
# lost.
for round in $(seq 1 7); do
  for fire in Left Up Right Down; do
    xdotool keydown "$fire"; sleep 0.6; xdotool keyup "$fire"
  done
  move=$([ $((round % 2)) -eq 0 ] && echo e || echo x)
  xdotool keydown "$move"; sleep 0.3; xdotool keyup "$move"
done
alive "play"
key Escape
key Up Return          # "End Game"
key Up Return          # "Yes"
sleep 1
snap 0-name-entry 0
xdotool type --delay 150 "tester"
key Return
snap 1-top-scores 1
score=$(sed -n '51p' "$work/hiscores.dat" | tr -d '\r')
[ "$score" -gt 0 ] 2>/dev/null || fail "no scoring row in hiscores.dat after the name was typed (nothing was shot?)"

alive "the top-scores screen"
key Down               # the new row, the only one with a recorded game
snap 2-row-picked 0.3
key Return
snap 3-watching 2
alive "watching"
key f
snap 4-fast-forward 1
key p
snap 5-paused 0.5
key p
key Escape
snap 6-back-to-top-scores 1
alive "the top-scores screen after watching"
key Escape
snap 7-options-between-games
key Up Up Return       # "Exit Program"
wait_for_exit "$game" "$work/out.log" "Exit Program"

for file in replays/last.qvr replays/medium-1.qvr; do
  [ -f "$file" ] || fail "no $file"
  said=$("$work/quorvax" --replay "$file" --verify 2>&1) || fail "$file does not verify: $said"
  echo "$file: $said"
  echo "$said" | grep -qx "score $score frames [0-9]*" || fail "$file gives '$said', hiscores.dat holds $score"
done

# Damaged files, on the command line...
head -c 40 replays/last.qvr > cut.qvr
printf 'not a game at all' > text.qvr
for file in cut.qvr text.qvr missing.qvr; do
  said=$("$work/quorvax" --replay "$file" --verify 2>&1); status=$?
  echo "$file: status $status, '$said'"
  [ "$status" -eq 1 ] || fail "$file: exit status $status"
  echo "$said" | grep -q "^quorvax: $file: " || fail "$file: no message naming the file"
done
# ...and on the screen.
cp cut.qvr replays/last.qvr
start_game
sleep 3
key Escape
key Down Return        # "Watch Last Game", below "Continue"
snap 8-damaged-last-game 1
alive "the damaged file"
key Return
key Up Up Up Return    # "Exit Program"
wait_for_exit "$game" "$work/out.log" "Exit Program"
echo "e2e replay_session: 1 passed, 0 failed"
