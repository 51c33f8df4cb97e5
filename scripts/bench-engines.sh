# shellcheck shell=bash
# The engine benchmarks of this checkout and of earlier commits, for the scripts that compare
# engines; sourced. BUILD names the build folder, and an earlier engine is built beside it.

build() {  # source-folder build-folder
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCELLARION_BENCH=ON \
    -DCELLARION_TESTS=OFF >/dev/null
  cmake --build "$2" --target engine_bench >/dev/null
}

# Prints the path of the benchmark of the engine at a commit: that commit's files, this
# checkout's bench/ (copied with its times, so that an unchanged driver is not built again).
engine_at() {  # commit
  local sha folder
  sha=$(git rev-parse -q --verify --short=12 "$1^{commit}") ||
    { echo "no commit $1 in this clone to build an engine from" >&2; exit 1; }
  folder=$BUILD-$sha
  if [ ! -d "$folder/src" ]; then
    rm -rf "$folder/src.tmp" && mkdir -p "$folder/src.tmp"
    git archive "$sha" | tar -x -C "$folder/src.tmp"
    mv "$folder/src.tmp" "$folder/src"
  fi
  rm -rf "$folder/src/bench" && cp -rp bench "$folder/src/bench"
  build "$folder/src" "$folder/build"
  echo "$folder/build/bench/engine_bench"
}
