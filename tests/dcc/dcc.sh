#!/bin/bash
# DCC file transfers with real programs on a loopback ngIRCd: TavikChat "tav" (driven through its
# automation socket), WeeChat "wee" and irssi "irv", all in #tavik. Usage: dcc.sh BINDIR WORKDIR
set -u
bin=$1
work=$2
for tool in xvfb-run weechat-headless irssi tmux /usr/sbin/ngircd python3 cmp; do
  command -v "$tool" >/dev/null || { echo "$tool missing"; exit 77; }
done
# The whole run on an X server of its own (for the window grab).
if [ -z "${DCC_INNER:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" env DCC_INNER=1 bash "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../tools
. "$here/../lib/scenario.sh"
rm -rf "$work" && mkdir -p "$work"
T=$work/tav W=$work/wee I=$work/irv F=$work/files
mkdir -p "$T" "$W" "$I" "$F"
fail() {
  echo "FAIL: $*"
  ctl dump transfers 2>/dev/null
  tail -30 "$work/tav.out"
  exit 1
}
stop_peers() { "$tools/weechat-peer" "$W" stop; "$tools/irssi-peer" "$I" stop; }
trap 'stop_peers; cleanup' EXIT
ctl() { "$bin/tavikctl" --socket "$T/s" --timeout 10 "$@"; }
py() { python3 -c "import json,sys; r=json.load(sys.stdin); print($1)"; }
wait_for() { for _ in $(seq 150); do "$@" && return 0; sleep 0.2; done; fail "waited for: $*"; }
free_port() { python3 -c "import socket; s=socket.socket(); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])"; }
# The id of the newest transfer whose name is $1, and a field of transfer $1.
newest() { ctl dump transfers | py "max([t['id'] for t in r['transfers'] if t['name'] == '$1'] or [0])"; }
field() { ctl dump transfers | py "[t['$2'] for t in r['transfers'] if t['id'] == $1][0]"; }
status_is() { [ "$(field "$1" status)" = "$2" ]; }
asks_waiting() { [ "$(ctl asks | py "len(r['asks'])")" -gt 0 ]; }

port=$(free_port)
"$tools/ngircd-loopback" "$port" >"$work/ngircd.log" 2>&1 &
pids+=($!)
sleep 0.5

eval "$("$tools/chat-env" "$T" "$port" tav connect)"
: >"$T/answers"
env TAVIK_PROMPTS="$T/answers" TAVIK_AUTOMATION="$T/s" QT_QPA_PLATFORM=offscreen "$bin/TavikChat" >"$work/tav.out" 2>&1 &
pids+=($!)
for _ in $(seq 150); do ctl ping >/dev/null 2>&1 && break; sleep 0.2; done
ctl ping >/dev/null 2>&1 || fail "TavikChat did not start"
"$tools/weechat-peer" "$W" "$port" wee || fail "WeeChat did not start"
"$tools/irssi-peer" "$I" "$port" irv || fail "irssi did not start"
in_channel() { ctl windows | py "max([w['nicks'] for w in r['windows'] if w['Channel'] == '#tavik'] or [0]) >= 3" | grep -q True; }
wait_for in_channel

python3 -c "import os; open('$F/five.bin', 'wb').write(os.urandom(5242880))"
python3 -c "import os; open('$W/g.bin', 'wb').write(os.urandom(1048576))"

# Send to WeeChat, then to irssi.
ctl dcc send 0 wee "$F/five.bin" >/dev/null || fail "dcc send to wee"
wait_for cmp -s "$F/five.bin" "$W/downloads/tav.five.bin" # WeeChat prefixes the sender's nick
ctl grab "dccfile:$(newest five.bin)" "$work/send.png" >/dev/null || fail "grab of the send window"
ctl dcc send 0 irv "$F/five.bin" >/dev/null || fail "dcc send to irv"
"$tools/irssi-peer" "$I" wait 'closed GET five.bin 5242880' 60 || fail "irv did not get five.bin"
cmp "$F/five.bin" "$I/dl/five.bin" || fail "irv's five.bin differs"

# Send with resume: irssi holds the first 1,000,000 bytes.
head -c 1000000 "$F/five.bin" >"$I/dl/five.bin"
: >"$I/events"
ctl dcc send 0 irv "$F/five.bin" >/dev/null || fail "second dcc send to irv"
"$tools/irssi-peer" "$I" wait 'closed GET five.bin [0-9]+ 5242880 1000000' 60 || fail "irv did not resume"
id=$(newest five.bin)
[ "$(field "$id" start)" = 1000000 ] || fail "start byte of the resumed send"
cmp "$F/five.bin" "$I/dl/five.bin" || fail "irv's resumed five.bin differs"

# Receive from WeeChat, then again from a truncated copy.
"$tools/weechat-peer" "$W" cmd "/dcc send tav $W/g.bin"
wait_for asks_waiting
ctl answer Yes >/dev/null
wait_for [ "$(newest g.bin)" -gt 0 ]
id=$(newest g.bin)
ctl ui "dccfile:$id/cmdGetSend" click >/dev/null || fail "Get File"
wait_for cmp -s "$W/g.bin" "$T/Downloads/g.bin"
wait_for status_is "$id" "Received: 100% (1024.00KB / 1024.00KB): File Completed"
ctl grab "dccfile:$id" "$work/get.png" >/dev/null || fail "grab"
ctl close "dccfile:$id" >/dev/null

head -c 1000 "$W/g.bin" >"$T/Downloads/g.part" && mv "$T/Downloads/g.part" "$T/Downloads/g.bin"
"$tools/weechat-peer" "$W" cmd "/dcc send tav $W/g.bin"
wait_for asks_waiting
ctl answer Yes >/dev/null
wait_for [ "$(newest g.bin)" -gt "$id" ]
id=$(newest g.bin)
ctl answer Yes >/dev/null # "It seems to be incomplete": continue
ctl ui "dccfile:$id/cmdGetSend" click >/dev/null || fail "Get File (resume)"
wait_for status_is "$id" "Received: 100% (1024.00KB / 1024.00KB): File Completed"
[ "$(field "$id" start)" = 1000 ] || fail "start byte of the resumed receive"
cmp "$W/g.bin" "$T/Downloads/g.bin" || fail "resumed g.bin differs"

# A name with a blank from irssi.
python3 -c "import os; open('$I/up/sp ace.bin', 'wb').write(os.urandom(30000))"
"$tools/irssi-peer" "$I" cmd '/dcc send tav "sp ace.bin"'
wait_for asks_waiting
ctl answer Yes >/dev/null
wait_for [ "$(newest 'sp ace.bin')" -gt 0 ]
id=$(newest 'sp ace.bin')
ctl ui "dccfile:$id/cmdGetSend" click >/dev/null || fail "Get File (sp ace.bin)"
wait_for cmp -s "$I/up/sp ace.bin" "$T/Downloads/sp ace.bin"

# A hostile name: only its last part, inside the downloads folder; ".." is not even asked about.
printf 'hello' >"$F/x5"
touch "$work/marker"
sleep 1.1
sport=$(free_port)
python3 "$tools/dcc-serve" "$sport" "$F/x5" &
pids+=($!)
sleep 0.3
ctl send 0 "PRIVMSG tav :\\001DCC SEND .. 2130706433 $sport 5\\001" >/dev/null
"$tools/weechat-peer" "$W" cmd "/quote PRIVMSG tav :$(printf '\001')DCC SEND ../../x 2130706433 $sport 5$(printf '\001')"
wait_for asks_waiting
[ "$(ctl asks | py "len(r['asks'])")" = 1 ] || fail "the offer named .. was asked about"
ctl answer Yes >/dev/null
wait_for [ "$(newest ../../x)" -gt 0 ]
id=$(newest ../../x)
ctl ui "dccfile:$id/cmdGetSend" click >/dev/null || fail "Get File (x)"
wait_for cmp -s "$F/x5" "$T/Downloads/x"
others=$(find "$T" -newer "$work/marker" -type f ! -path "$T/Logs/*" ! -path "$T/Downloads/x" ! -name "answers*" ! -path "$T/cfg/*")
[ -z "$others" ] || fail "files written outside the downloads folder: $others"
echo "dcc: all transfers done"
