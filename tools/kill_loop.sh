#!/usr/bin/env bash
# Starts the program again and again and ends it with SIGKILL at a random
# moment: during start-up (while the built-in lists are written and the
# settings read) or during the exit save that SIGTERM sets off. A cycle must
# end by that kill or by a clean exit; anything else (an abort, a crash, a
# sanitizer report) is kept with its standard error and core dump. After each
# cycle the settings file and the lists must be whole. Last, a start with no
# display to reach must end with status 1 and Qt's message, not an abort.
#
# usage: tools/kill_loop.sh [-n CYCLES] [-o OUTDIR] [-s SEED] [-t MS] PROGRAM
#   -n  cycles to run (200)
#   -o  folder for the settings, the failures and the log (a new temporary one)
#   -s  seed of the random moments (the process id)
#   -t  longest wait before a kill in milliseconds (2500); a slow build (with
#       sanitizers) needs more to get past its start-up
# The program runs on its own Xvfb server unless DISPLAY is set. The last line
# says how many cycles passed and failed; the exit status is 1 on any failure.

set -u

cycles=200
out=""
seed=$$
longest_ms=2500
while getopts "n:o:s:t:" option; do
  case $option in
    n) cycles=$OPTARG ;;
    o) out=$OPTARG ;;
    s) seed=$OPTARG ;;
    t) longest_ms=$OPTARG ;;
    *) sed -n '9,16p' "$0" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -ne 1 ] || [ ! -x "$1" ]; then
  sed -n '9,16p' "$0" >&2
  exit 2
fi
program=$(realpath "$1")

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" -n "$cycles" -o "${out:-$(mktemp -d)}" \
    -s "$seed" -t "$longest_ms" "$program"
fi

[ -n "$out" ] || out=$(mktemp -d)
mkdir -p "$out"
out=$(realpath "$out")
export XDG_CONFIG_HOME="$out/config"
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$out/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# Leaks at exit are no part of this; an abort keeps its core.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
settings="$XDG_CONFIG_HOME/$(basename "$program")"
ini="$settings/$(basename "$program").ini"
lists=(twl_colors twl_commoncolorlist twl_colorslist twl_csscolorkeywords)
work="$out/cwd"
reference="$out/reference"
log="$out/log"
mkdir -p "$work" "$reference" "$out/failures"
ulimit -c unlimited
RANDOM=$seed
: >"$log"

note() { echo "$*" | tee -a "$log"; }

# Waits up to $1 seconds for the process to end by itself.
wait_for_end() {
  local pid=$1 tenths=$(($2 * 10))
  while [ "$tenths" -gt 0 ] && kill -0 "$pid" 2>/dev/null; do
    sleep 0.1
    tenths=$((tenths - 1))
  done
}

sleep_ms() { sleep "$(printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)))"; }

# A first start that runs to a clean exit gives the lists and the settings
# keys that every later file must match.
(cd "$work" && exec "$program") 2>"$out/first.err" &
pid=$!
sleep 3
kill -TERM "$pid"
wait_for_end "$pid" 30
wait "$pid"
status=$?
if [ "$status" -ne 0 ]; then
  note "the first start did not end cleanly (status $status); see $out/first.err"
  exit 1
fi
for list in "${lists[@]}"; do cp "$settings/$list.kll" "$reference/"; done
reference_keys=$(grep -c '=' "$ini")

# Whole means: every list as written, the settings file with all its keys and
# a line end after the last one.
check_files() {
  local problems=""
  for list in "${lists[@]}"; do
    if [ -e "$settings/$list.kll" ] && ! cmp -s "$settings/$list.kll" "$reference/$list.kll"; then
      problems+=" $list.kll differs;"
    fi
  done
  if [ -e "$ini" ]; then
    local keys
    keys=$(grep -c '=' "$ini")
    [ "$keys" -ge "$reference_keys" ] || problems+=" settings hold $keys of $reference_keys keys;"
    [ -s "$ini" ] && [ "$(tail -c 2 "$ini" | od -An -tx1 | tr -d ' ')" = "0d0a" ] ||
      problems+=" settings file cut short;"
  fi
  echo "$problems"
}

passed=0
failed=0
aborts=0
for ((cycle = 1; cycle <= cycles; cycle++)); do
  # Now and then a list or the settings file is gone, so the start writes it anew.
  case $((RANDOM % 8)) in
    0) rm -f "$settings/${lists[$((RANDOM % 4))]}.kll" ;;
    1) rm -f "$ini" ;;
  esac
  rm -f "$work"/core*
  err="$out/cycle.err"
  (cd "$work" && exec "$program") 2>"$err" &
  pid=$!
  wait_ms=$((RANDOM * 32768 + RANDOM))
  wait_ms=$((wait_ms % longest_ms))
  how="kill after ${wait_ms} ms"
  sleep_ms "$wait_ms"
  early=""
  kill -0 "$pid" 2>/dev/null || early=" (ended before the kill)"
  termed=0
  if [ $((RANDOM % 2)) -eq 0 ]; then
    termed=1
    # Into the exit save.
    save_ms=$((RANDOM % 200))
    how="TERM after ${wait_ms} ms, kill ${save_ms} ms later"
    kill -TERM "$pid" 2>/dev/null
    sleep_ms "$save_ms"
  fi
  kill -KILL "$pid" 2>/dev/null
  { wait "$pid"; } 2>/dev/null
  status=$?
  problems=$(check_files)
  # 137 is our SIGKILL; 0 a clean exit after SIGTERM, and 143 a SIGTERM that
  # came before the program took the signal over.
  expected=0
  case $status in
    137) expected=1 ;;
    0 | 143) [ "$termed" -eq 1 ] && expected=1 ;;
  esac
  if [ "$expected" -eq 1 ] && [ -z "$early$problems" ] &&
    [ ! -s "$err" ]; then
    passed=$((passed + 1))
    continue
  fi
  failed=$((failed + 1))
  [ "$status" -eq 134 ] && aborts=$((aborts + 1))
  keep="$out/failures/$cycle"
  mkdir -p "$keep"
  mv "$err" "$keep/stderr"
  mv "$work"/core* "$keep/" 2>/dev/null
  cp -r "$settings" "$keep/settings"
  note "cycle $cycle: $how, status $status$early;$problems see $keep"
  # Later cycles are checked against a whole file again.
  case $problems in *settings*) rm -f "$ini" ;; esac
done

(cd "$work" && DISPLAY=:65535 exec "$program") 2>"$out/nodisplay.err"
status=$?
if [ "$status" -eq 1 ] && grep -q "could not connect to display" "$out/nodisplay.err"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  [ "$status" -eq 134 ] && aborts=$((aborts + 1))
  note "a start without display ended with status $status; see $out/nodisplay.err"
fi

leftovers=$(find "$settings" -maxdepth 1 -regextype posix-extended \
  -regex '.*\.[A-Za-z0-9]{6}' | wc -l)
note "temporary files left in the settings folder: $leftovers"
note "aborts: $aborts; results in $out"
note "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
