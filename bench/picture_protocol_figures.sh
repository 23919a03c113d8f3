#!/usr/bin/env bash
# The bytes and encode time of a picture in each terminal protocol, beside the command-line
# tools on the same pictures: the Plough as the colour display shows it in medium (320 x 200)
# and high (640 x 200) resolution. Ours from bench_graphic_screen (sixel at 640 x 480, kitty's
# and iTerm2's PNG, cells of symbols and of half blocks at 80 x 25, libchafa's sixel encoder at
# 640 x 480 on the same frames); img2sixel at 640 x 480 and chafa's sixel, kitty, iTerm2 and
# symbol output over 64 x 24 cells, each the average of RUNS runs (20 unless set), time per
# picture including the tool's start. Tools not installed are left out: with INSTALL=1 the
# script installs them first (Debian's libsixel-bin and chafa).
# The line "sixel, libchafa / ours" sets libchafa's encoder beside ours in one run: bytes and
# time as ratios.
# Usage: picture_protocol_figures.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "${INSTALL:-0}" = 1 ]; then
  missing=()
  command -v img2sixel >/dev/null 2>&1 || missing+=(libsixel-bin)
  command -v chafa >/dev/null 2>&1 || missing+=(chafa)
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
fi

echo "== picture protocols (ours)"
KS_PICTURE_OUT="$work" "$build/bench_graphic_screen" --benchmark_min_time=0.1 --benchmark_format=csv \
  --benchmark_filter='Sixel(Picture/noise:0/width:640|HighResolution)|ChafaSixel|KittyPicture/noise:0|ItermPicture/noise:0|(Block|Symbol)Picture/noise:0/columns:80' \
  2>/dev/null >"$work/ours.csv"
# name, wall time in ms, bytes (the counter's column).
awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "\"bytes\"" || $i == "bytes") b = i; next }
  { gsub(/"/, "", $1); printf "%-44s %9d bytes %8.3f ms\n", $1, $b, $3 / 1e6;
    t[$1] = $3; n[$1] = $b }
  END {
    split("BM_SixelPicture/noise:0/width:640 BM_ChafaSixel/mode:1 BM_SixelHighResolution BM_ChafaSixel/mode:2", k, " ")
    printf "sixel, libchafa / ours, the Plough 320x200: %.2fx the bytes, %.1fx the time\n", n[k[2]] / n[k[1]], t[k[2]] / t[k[1]]
    printf "sixel, libchafa / ours, the Plough 640x200: %.2fx the bytes, %.1fx the time\n", n[k[4]] / n[k[3]], t[k[4]] / t[k[3]]
  }' "$work/ours.csv"

# bytes and milliseconds per run of a command on a picture.
figure() {
  local label=$1 bytes start end
  shift
  bytes=$("$@" | wc -c)
  start=$(date +%s%N)
  for _ in $(seq "$runs"); do "$@" >/dev/null; done
  end=$(date +%s%N)
  printf '%-34s %9d bytes %8.2f ms\n' "$label" "$bytes" "$(echo "($end - $start) / $runs / 1000000" | bc -l)"
}

echo
echo "== the command-line tools on the same pictures"
for picture in "$work"/plough-320x200.png "$work"/plough-640x200.png; do
  name=$(basename "$picture" .png)
  if command -v img2sixel >/dev/null 2>&1; then
    figure "img2sixel $name 640x480" img2sixel -w 640 -h 480 "$picture"
  fi
  if command -v chafa >/dev/null 2>&1; then
    for format in sixels kitty iterm symbols; do
      figure "chafa -f $format $name 64x24" chafa -f "$format" --size 64x24 --stretch --animate off "$picture"
    done
  fi
done
