# Shared by the top-level commands: install what is missing, configure and build.
# BUILD_DIR and JOBS may be set by the caller.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
JOBS="${JOBS:-$(nproc)}"

setup_and_build() {  # setup_and_build DIR [cmake args...] -- [targets...]
  local dir="$1"; shift
  local cfg=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do cfg+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  bash "$ROOT/scripts/install-deps.sh"
  cmake -S "$ROOT" -B "$dir" "${cfg[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" -j "$JOBS" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$JOBS"
  fi
}
