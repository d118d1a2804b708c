#!/usr/bin/env bash
# The whole-process comparison with makeindex: for each size, the same generated index is built
# from its cards file and written as plain text (index_to_text), and run through makeindex in its
# .idx form; best of five runs of each, and the ratio. Installs makeindex (Debian's
# texlive-binaries) when it is missing; the project's own setup does not need it.
#   bench/pipeline/vs_makeindex.sh [build-dir] [sizes...]    (default build, 50000 100000)
set -euo pipefail
build="${1:-build}"
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(50000 100000)
if ! command -v makeindex >/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" = 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get install -y --no-install-recommends texlive-binaries
fi
ninja -C "$build" pipeline_bench index_to_text >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
best() {  # best wall time in seconds of five runs of the command
  local best=""
  for _ in 1 2 3 4 5; do
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    t1=$(date +%s.%N)
    best=$(echo "$t0 $t1 $best" | awk '{d=$2-$1; if ($3=="" || d<$3) print d; else print $3}')
  done
  echo "$best"
}
echo "| cards | index_to_text | makeindex | ratio |"
echo "|---|---|---|---|"
for n in "${sizes[@]}"; do
  "$build/bench/pipeline_bench" --cards "$n" "$work/cards.txt"
  "$build/bench/pipeline_bench" --idx "$n" "$work/index.idx"
  ours=$(best "$build/bench/index_to_text" "$work/cards.txt" "$work/out.txt")
  # makeindex writes only below the current folder (TeX's openout_any = p).
  theirs=$(cd "$work" && best makeindex -q index.idx)
  echo "$n $ours $theirs" | awk '{printf "| %d | %.3f s | %.3f s | %.2f |\n", $1, $2, $3, $2/$3}'
done
