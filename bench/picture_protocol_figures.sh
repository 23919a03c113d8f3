#!/usr/bin/env bash
# The bytes and encode time of a picture in each terminal protocol, beside the command-line
# tools on the same pictures: the Plough as the colour display shows it in medium (320 x 200)
# and high (640 x 200) resolution. Ours from bench_graphic_screen (sixel at 640 x 480, kitty's
# and iTerm2's PNG, block cells); img2sixel at 640 x 480 and chafa's sixel, kitty, iTerm2 and
# symbol output over 64 x 24 cells, each the average of RUNS runs (20 unless set), time per
# picture including the tool's start. Tools not installed are left out.
# Usage: picture_protocol_figures.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${RUNS:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== picture protocols (ours)"
KS_PICTURE_OUT="$work" "$build/bench_graphic_screen" --benchmark_min_time=0.05 \
  --benchmark_filter='Sixel(Picture/noise:0/width:640|HighResolution)|KittyPicture/noise:0|ItermPicture/noise:0|BlockPicture/noise:0/columns:80' 2>&1 |
  grep -E '^BM_'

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
