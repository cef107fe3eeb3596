# Shared start-up of the multi-process scenario suites (sourced): skips without python3, keeps the
# ids of started processes in pids and ends them when the shell exits.
command -v python3 >/dev/null || { echo "python3 missing"; exit 77; }
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done; }
trap cleanup EXIT
# host_port LOG: the port a tavik-node host reports in LOG ("Listening on port N"). Hosts start
# with --port 0, so the system picks a free port and suites run side by side.
host_port() { sed -n 's/.*Listening on port \([0-9][0-9]*\).*/\1/p' "$1" | head -n 1; }
# Waits (at most ~15 s) until a file has content or a line holds a text; else calls the suite's fail.
wait_file() { for _ in $(seq 300); do [ -s "$1" ] && return 0; sleep 0.05; done; fail "no $1"; }
wait_line() { for _ in $(seq 300); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.05; done; fail "no \"$2\" in $1"; }
# The shared part of a tavik-node dump (what every machine must agree on).
shared() { sed -n '/^\[shared\]/,/^\[local\]/p' "$1"; }
