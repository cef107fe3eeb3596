#!/bin/bash
# Real drags with the mouse on B's table window under Xvfb. Usage: xdrag.sh BINDIR WORKDIR
set -u
bin=$1
work=$2
for tool in xvfb-run Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
# The whole run on an X server of its own (a free display number).
if [ -z "${XDRAG_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env XDRAG_INNER=1 bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib/scenario.sh"
rm -rf "$work" && mkdir -p "$work/a" "$work/b"
fail() { echo "FAIL: $*"; ctl b grab screen "$work/fail.png" >/dev/null 2>&1; for u in a b; do echo "== $u"; tail -20 "$work/$u.out"; done; exit 1; }
ctl() { local u=$1; shift; "$bin/tavikctl" --socket "$work/$u/s" --timeout 5 "$@"; }
start() {
  local u=$1 platform=$2; shift 2
  echo 1 >"$work/$u/answers"
  env TAVIK_HOME="$work/$u" XDG_CONFIG_HOME="$work/$u/cfg" XDG_CONFIG_DIRS="$work/$u/sys" \
      TAVIK_PROMPTS="$work/$u/answers" TAVIK_AUTOMATION="$work/$u/s" QT_QPA_PLATFORM="$platform" \
      "$bin/Tavik" "$@" -X 1024 -Y 768 -RES 1024 >"$work/$u.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 150); do ctl "$u" ping >/dev/null 2>&1 && return 0; sleep 0.2; done
  fail "$u did not start"
}
# A value of a JSON reply read from stdin: py EXPRESSION-OF-r
py() { python3 -c "import json,sys; r=json.load(sys.stdin); print($1)"; }
# The dump of user U, one line each.
dump() { ctl "$1" dump | py "'\\n'.join(r['lines'])"; }
# The cards of B's zone WORD as user U dumps them, top first, comma-separated.
zone() { dump "$1" | sed -n "s/^zone 1 $2 .*cards=\[\(.*\)\]$/\1/p"; }
seated() { [ "$(ctl a view table | py "[s['name'] for s in r['window']['state']['seats'] if s['seat'] == 1]")" = "['Bob']" ]; }
# Waits (bounded) until the command succeeds.
wait_for() { for _ in $(seq 100); do "$@" && return 0; sleep 0.2; done; fail "waited for: $*"; }
# drag X1 Y1 X2 Y2: the left button pressed at one screen point, moved in steps, released at the other.
drag() {
  xdotool mousemove "$1" "$2"; sleep 0.3
  xdotool mousedown 1; sleep 0.2
  xdotool mousemove $(($1 + 6)) $(($2 + 3)); sleep 0.2
  xdotool mousemove $(($1 + 20)) $(($2 + 10)); sleep 0.2
  xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2)); sleep 0.2
  xdotool mousemove "$3" "$4"; sleep 0.3
  xdotool mouseup 1
}
# The screen rectangle "x y w h" of B's control NAME:1 (inside B's seat area, which lies in the
# window's client area at the window's corner: no window manager here).
rect() {
  local win seat
  win=$(ctl b view table | py "' '.join(map(str, r['window']['state']['geometry'][:2]))")
  seat=$(ctl b view table | py "' '.join(map(str, [s['rect'] for s in r['window']['state']['seats'] if s['seat'] == 1][0][:2]))")
  ctl b view "table/$1:1" | py "' '.join(map(str, r['window']['geometry']))" | {
    read -r x y w h; set -- $win $seat; echo $(($1 + $3 + x)) $(($2 + $4 + y)) "$w" "$h"; }
}

start a offscreen -NAME Alice -SERVE pw -STARTPORT 0
port=$(ctl a view table | py "r['window']['state']['port']")
[ "${port:-0}" -gt 0 ] || fail "no port"
start b xcb -NAME Bob -CONNECT "127.0.0.1:$port:pw"
wait_for seated
# Five cards into B's library, two of them drawn.
for n in 101 102 103 104 105; do
  ctl b exec "=C;ID=$((50615000 + n - 100));I=$n;P=1" >/dev/null
  ctl b exec "=PLAY;I=$n;X=100;Y=100" >/dev/null
  ctl b exec "=M;SP=1;F=PLAY;T=LIBRARY;P=1;S=$n" >/dev/null
done
ctl b exec "=M;SP=1;F=LIBRARY;T=HAND;P=1;S=1;C=2" >/dev/null
library_of_three() { [ "$(zone a LIBRARY | tr ',' ' ' | wc -w)" = 3 ]; }
wait_for library_of_three
top=$(zone b LIBRARY | cut -d, -f1)

# The library grabbed 10,22 pixels in and dropped at 700,300 of the screen: the card's corner
# lies there less the grab, on A as on B.
read -r lx ly _ _ < <(rect imgLibrary)
drag $((lx + 10)) $((ly + 22)) 700 300
in_play() { dump "$1" | grep -q "^card $top .*inplay=1"; }
wait_for in_play a
placed=$(ctl b view table | py "[c['rect'][:2] for c in r['window']['state']['cards'] if c['number'] == $top][0]")
[ "$placed" = "[690, 278]" ] || fail "card $top lies at $placed, not [690, 278]"
[ "$(dump a | grep "^card $top ")" = "$(dump b | grep "^card $top ")" ] || fail "A and B differ on card $top"

# The first hand row dragged onto the graveyard: on top of B's graveyard on A.
first=$(zone b HAND | cut -d, -f1)
read -r hx hy _ _ < <(rect lstHand)
read -r gx gy gw gh < <(rect imgGraveyard)
drag $((hx + 20)) $((hy + 5)) $((gx + gw / 2)) $((gy + gh / 2))
graveyard_top() { [ "$(zone a GRAVEYARD | cut -d, -f1)" = "$first" ]; }
wait_for graveyard_top
ctl b grab screen "$work/screen.png" | grep -q '"ok":true' || fail "no screenshot"
echo "PASS: card $top at $placed, card $first on the graveyard; $work/screen.png"
