#!/usr/bin/env bash
# Start-up and idle cost of the program in the two states a person meets, against two floors.
#
#   bench/startup_idle.sh [idle seconds, default 60] [start-up runs, default 5]
#
# Floors: "bare", a Qt program that shows only a tray icon; "duties", one that carries what the
# program cannot do without (a tray icon, one shown tool window with Japanese labels, libcurl
# with TLS on a cookie share with one easy handle, an open SQLite file).
# States of the program:
#   "no account": an empty program folder (the no-account box and the settings dialog come
#                 3 s after the start);
#   "user":       the account of the stand-in site (tools/standin, with its shop service) and
#                 otherwise the default settings: the first check is done, the instant window
#                 shows its lists, the alert popup is acknowledged (its Close link clicked), and
#                 the program idles until its next check, which comes after the measurement.
# Each run has an X server (Xvfb) of its own with a minimal notification area (jubo-tray-host),
# a program folder and, for the user state, a stand-in site of its own. The keyboard focus and
# the pointer are on a window of the host's own while the idle time is measured.
#
# Reports the median time to the tray icon, the resident memory at the end of the idle time,
# the CPU time and the wake-ups (context switches of all threads) over the idle time, each
# against both floors, and checks the goals: start-up <= 1.5x the bare floor, memory <= 1.2x
# the duties floor, idle CPU <= 2x the bare floor, at most 0.05 wake-ups a second. The figures
# are the benchmark's report; nothing here is a test.
set -euo pipefail
cd "$(dirname "$0")/.."
idle=${1:-60}
runs=${2:-5}
build=build/release

scripts/setup
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j3 --target JuboAlert jubo-bare-tray jubo-duties-tray jubo-tray-host jubo-bench-home \
  jubo-standin

scratch=$(mktemp -d)
standin_pid=
finish() {
  [[ -n "$standin_pid" ]] && kill "$standin_pid" 2>/dev/null && wait "$standin_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT

email=bench@example.com

# Starts a stand-in site with its shop for one run and points the environment at it.
start_standin() {
  local log=$1/standin.log
  JUBO_STANDIN_PASSWORD=$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')
  export JUBO_STANDIN_PASSWORD
  env -u JUBO_SHOP_ACCESS_KEY -u JUBO_SHOP_SECRET_KEY \
    "$build/tools/standin/jubo-standin" --email "$email" --interval 86400 --shop-port 0 >"$log" 2>&1 &
  standin_pid=$!
  local shop=
  for _ in $(seq 100); do
    shop=$(sed -n 's/^export \(JUBO_SHOP_HOST=.*\)$/\1/p' "$log")
    [[ -n "$shop" ]] && break
    kill -0 "$standin_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [[ -z "$shop" ]]; then
    echo "startup_idle: the stand-in site did not start:" >&2
    cat "$log" >&2
    exit 1
  fi
  export JUBO_SERVICE_HOST
  JUBO_SERVICE_HOST=127.0.0.1:$(sed -n 's/^jubo-standin: serving on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$log")
  # JUBO_SHOP_HOST, JUBO_SHOP_ACCESS_KEY and JUBO_SHOP_SECRET_KEY: a pair made for this run.
  for assignment in $shop; do export "${assignment?}"; done
  "$build/bench/startup/jubo-bench-home" "$1" "$email"
  unset JUBO_STANDIN_PASSWORD
}

stop_standin() {
  kill "$standin_pid" 2>/dev/null && wait "$standin_pid" 2>/dev/null || true
  standin_pid=
  unset JUBO_SERVICE_HOST JUBO_SHOP_HOST JUBO_SHOP_ACCESS_KEY JUBO_SHOP_SECRET_KEY
}

# One measured run: run <state> <idle seconds> <program> [arguments...]; prints the host's line.
run() {
  local state=$1 seconds=$2
  shift 2
  local home
  home=$(mktemp -d "$scratch/home.XXXXXX")
  mkdir -p "$home/run" && chmod 700 "$home/run"
  local host_options=()
  if [[ "$state" == user ]]; then
    start_standin "$home"
    host_options=(--acknowledge)
  fi
  local status=0
  env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY \
    QT_QPA_PLATFORM=xcb JUBO_ALERT_HOME="$home" XDG_RUNTIME_DIR="$home/run" \
    xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    "$build/bench/startup/jubo-tray-host" "$seconds" "${host_options[@]}" -- "$@" || status=$?
  [[ "$state" == user ]] && stop_standin
  return "$status"
}

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure <name> <state> <program> [arguments...]: one line "name startup_ms=... rss_kb=... ...".
measure() {
  local name=$1 state=$2
  shift 2
  local startups=() line
  for ((i = 0; i < runs; i++)); do
    run "$state" 0 "$@" >"$scratch/line"
    startups+=("$(field startup_ms <"$scratch/line")")
  done
  run "$state" "$idle" "$@" >"$scratch/line"
  line=$(cat "$scratch/line")
  printf '%s startup_ms=%s %s\n' "$name" "$(printf '%s\n' "${startups[@]}" | median)" \
    "$(echo "$line" | sed 's/startup_ms=[0-9.]* //')"
}

echo "measuring the floors and the program in its two states: $runs start-ups each, then ${idle} s idle ..."
results=$scratch/results
measure bare plain "$build/bench/startup/jubo-bare-tray" >>"$results"
measure duties plain "$build/bench/startup/jubo-duties-tray" >>"$results"
measure no_account plain "$build/app/JuboAlert" >>"$results"
measure user user "$build/app/JuboAlert" >>"$results"
cat "$results"
echo

awk -v idle="$idle" '
function value(line, key) {
  if (!match(line, key "=[0-9.]+")) return 0
  return substr(line, RSTART + length(key) + 1, RLENGTH - length(key) - 1) + 0
}
function ratio(a, b) { return a > 0 ? sprintf("%.2fx", b / a) : "-" }
{ name[NR] = $1; for (k = 1; k <= 4; k++) v[$1, k] = value($0, key[k]) }
BEGIN { split("startup_ms rss_kb cpu_ms wakeups", key, " ") }
END {
  ok = 1
  printf "| figure | bare floor | duties floor | program | vs bare | vs duties | goal | |\n"
  printf "|---|---|---|---|---|---|---|---|\n"
  for (s = 3; s <= NR; s++) {
    p = name[s]
    printf "| **%s** | | | | | | | |\n", (p == "user" ? "user state" : "no account")
    # start-up
    b = v["bare", 1]; d = v["duties", 1]; x = v[p, 1]
    met = (b > 0 && x / b <= 1.5); ok = ok && met
    printf "| start-up to tray icon | %.1f ms | %.1f ms | %.1f ms | %s | %s | <= 1.5x bare | %s |\n", b, d, x, ratio(b, x), ratio(d, x), met ? "met" : "MISSED"
    # memory
    b = v["bare", 2]; d = v["duties", 2]; x = v[p, 2]
    met = (d > 0 && x / d <= 1.2); ok = ok && met
    printf "| resident memory after %d s | %.1f MB | %.1f MB | %.1f MB | %s | %s | <= 1.2x duties | %s |\n", idle, b / 1000, d / 1000, x / 1000, ratio(b, x), ratio(d, x), met ? "met" : "MISSED"
    # CPU: below 1 ms both count as nothing
    b = v["bare", 3]; d = v["duties", 3]; x = v[p, 3]
    met = (x < 1 && b < 1) || (b > 0 && x / b <= 2); ok = ok && met
    printf "| CPU over %d s idle | %.2f ms | %.2f ms | %.2f ms | %s | %s | <= 2x bare | %s |\n", idle, b, d, x, ratio(b, x), ratio(d, x), met ? "met" : "MISSED"
    # wake-ups
    b = v["bare", 4] / idle; d = v["duties", 4] / idle; x = v[p, 4] / idle
    met = (x <= 0.05); ok = ok && met
    printf "| wake-ups | %.3f/s | %.3f/s | %.3f/s | | | <= 0.05/s | %s |\n", b, d, x, met ? "met" : "MISSED"
  }
  exit ok ? 0 : 1
}' "$results"
