#!/usr/bin/env bash
# Start-up and idle cost of the program against its floor, a bare Qt program that shows only a
# tray icon. Each run has an X server (Xvfb) of its own with a minimal notification area
# (jubo-tray-host) and, for the program, an empty program folder.
#
#   bench/startup_idle.sh [idle seconds, default 60] [start-up runs, default 5]
#
# Reports the median time to the tray icon, the resident memory at the end of the idle time,
# the CPU time and the wake-ups (context switches of all threads) over the idle time, and
# checks the goals: start-up <= 1.5x, memory <= 1.3x, idle CPU <= 2x the floor, and at most
# 0.05 wake-ups a second.
set -euo pipefail
cd "$(dirname "$0")/.."
idle=${1:-60}
runs=${2:-5}
build=build/release

scripts/setup
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j3 --target JuboAlert jubo-bare-tray jubo-tray-host

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One measured run: run <idle seconds> <program> [arguments...]; prints the host's line.
run() {
  local seconds=$1
  shift
  local home
  home=$(mktemp -d "$scratch/home.XXXXXX")
  mkdir -p "$home/run" && chmod 700 "$home/run"
  env -u DBUS_SESSION_BUS_ADDRESS -u WAYLAND_DISPLAY -u JUBO_SERVICE_HOST \
    QT_QPA_PLATFORM=xcb JUBO_ALERT_HOME="$home" XDG_RUNTIME_DIR="$home/run" \
    xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    "$build/bench/startup/jubo-tray-host" "$seconds" -- "$@"
}

field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {
  local name=$1
  shift
  local startups=()
  for ((i = 0; i < runs; i++)); do
    startups+=("$(run 0 "$@" | field startup_ms)")
  done
  local line
  line=$(run "$idle" "$@")
  printf '%s startup_ms=%s %s\n' "$name" "$(printf '%s\n' "${startups[@]}" | median)" \
    "$(echo "$line" | sed 's/startup_ms=[0-9.]* //')"
}

echo "measuring the floor and the program: $runs start-ups each, then ${idle} s idle ..."
floor=$(measure floor "$build/bench/startup/jubo-bare-tray")
program=$(measure program "$build/app/JuboAlert")
echo "$floor"
echo "$program"

awk -v idle="$idle" -v floor="$floor" -v program="$program" 'BEGIN {
  split("startup_ms rss_kb cpu_ms wakeups", keys, " ")
  for (k in keys) {
    key = keys[k]
    match(floor, key "=[0-9.]+"); f[key] = substr(floor, RSTART + length(key) + 1, RLENGTH - length(key) - 1)
    match(program, key "=[0-9.]+"); p[key] = substr(program, RSTART + length(key) + 1, RLENGTH - length(key) - 1)
  }
  ok = 1
  ratio(f["startup_ms"], p["startup_ms"], 1.5, "start-up (ms)")
  ratio(f["rss_kb"], p["rss_kb"], 1.3, "resident memory (KiB)")
  ratio(f["cpu_ms"], p["cpu_ms"], 2.0, "idle CPU (ms)")
  rate = p["wakeups"] / idle
  printf "%-24s program %.3f/s (floor %.3f/s), goal <= 0.05/s: %s\n", "wake-ups", rate, f["wakeups"] / idle, rate <= 0.05 ? "met" : "MISSED"
  if (rate > 0.05) ok = 0
  exit ok ? 0 : 1
}
function ratio(a, b, goal, label,   r) {
  # Idle CPU of a few microseconds: below 1 ms both count as nothing.
  if (label ~ /CPU/ && a < 1 && b < 1) { printf "%-24s floor %s, program %s: both below 1 ms: met\n", label, a, b; return }
  r = (a > 0) ? b / a : 0
  printf "%-24s floor %s, program %s, ratio %.2f, goal <= %.1f: %s\n", label, a, b, r, goal, r <= goal ? "met" : "MISSED"
  if (r > goal) ok = 0
}'
