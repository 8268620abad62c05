#!/bin/bash
# Opens one file again and again in a running player (each time by handing the command line
# to it, as a second start does) and prints the player's open descriptors and resident memory
# after chosen opens. Then plays a file for a while and prints the player's peak memory,
# beside mpv's on the same file when mpv is installed. Runs on its own Xvfb with private
# settings folders; it is a measurement, not a test.
#
#   scripts/open-memory.sh [-p build/bin/Kalvor] [-n 100] [-s 1,20,100] [-w 1.5] FILE...
#   scripts/open-memory.sh -p build/bin/Kalvor -m FILE     # peak memory while playing 20 s
set -euo pipefail

player=build/bin/Kalvor
opens=100
show=1,20,100
wait=1.5
peak=""
while getopts "p:n:s:w:m:" option; do
    case $option in
        p) player=$OPTARG ;;
        n) opens=$OPTARG ;;
        s) show=$OPTARG ;;
        w) wait=$OPTARG ;;
        m) peak=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
player=$(realpath "$player")

home=$(mktemp -d)
trap 'kill "${pid:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$home"' EXIT
display=:$((200 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=$display XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
    XDG_RUNTIME_DIR=$home/run XDG_CACHE_HOME=$home/cache QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

sample() {  # descriptors and resident KiB of the player
    local fds rss
    fds=$(ls "/proc/$pid/fd" | wc -l)
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    echo "$fds descriptors, $((rss / 1024)) MB"
}

if [ -n "$peak" ]; then
    "$player" "$(realpath "$peak")" >/dev/null 2>&1 &
    pid=$!
    sleep 20
    echo "player peak: $(awk '/^VmHWM/ {print int($2 / 1024)}' "/proc/$pid/status") MB"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    if command -v mpv >/dev/null; then
        /usr/bin/time -f "mpv peak: %M" -o "$home/mpv.time" \
            mpv --really-quiet --vo=x11 --ao=null --length=20 "$peak" >/dev/null 2>&1 || true
        awk '{print $1, $2, int($3 / 1024), "MB"}' "$home/mpv.time"
    fi
    exit 0
fi

for file in "$@"; do
    file=$(realpath "$file")
    "$player" "$file" >/dev/null 2>&1 &
    pid=$!
    sleep "$wait"
    sleep "$wait"  # the program starts first
    echo "$(basename "$file"): open 1: $(sample)"
    for ((i = 2; i <= opens; i++)); do
        "$player" "$file" >/dev/null 2>&1 || true  # hands the file over and ends
        sleep "$wait"
        if [[ ",$show," == *",$i,"* ]]; then echo "$(basename "$file"): open $i: $(sample)"; fi
    done
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
done
