# The benchmark's Linux section, sourced by bench.sh after common.sh: the
# Linux trainer beside the Linux stand-in on Xvfb. Writes its table to
# $RESULTS_DIR/results-linux.md.

# Processor time of every thread of a process so far, in nanoseconds.
cpu_ns() {
  total=0
  for task in /proc/"$1"/task/*/schedstat; do
    total=$((total + $(cut -d' ' -f1 "$task")))
  done
  echo "$total"
}

# Private memory of a process, in KiB.
private_kib() {
  awk '/^Private_(Clean|Dirty):/ { sum += $2 } END { print sum }' /proc/"$1"/smaps_rollup
}

now_ns() { date +%s%N; }

# Five starts of the trainer until its first frame, with the variables
# given: "median ms median (each: ... ms)".
first_frames() {
  frames=""
  for _ in 1 2 3 4 5; do
    frames="$frames $(env "$@" "$BUILD_NATIVE/tools/bench_linux/velmorov_first_frame" "$LINUX_TRAINER")"
  done
  echo "$(echo "$frames" | tr ' ' '\n' | sort -n | sed -n 3p) ms median (each:$frames ms)"
}

bench_linux() {
  build_preset native --target velmorov velmorov_standin velmorov_bench_linux velmorov_first_frame \
    velmorov_pad_bench_linux velmorov_fake_sdl_pad velmorov_kept_every_row
  out="$RESULTS_DIR/results-linux.md"
  runtime=$(mktemp -d)
  "$LINUX_STANDIN" --socket "$runtime/pcsx2.sock" </dev/null &
  standin=$!
  sleep 1
  {
    echo "| measure | figure |"
    echo "|---|---|"
    "$BUILD_NATIVE/tools/bench_linux/velmorov_bench_linux" "$runtime"
    # No kept file, then one with every row and the switch bound (a key and
    # a combo each): the keys are grabbed and the pads opened before the
    # first frame.
    mkdir -p "$runtime/none" "$runtime/full/velmorov"
    "$BUILD_NATIVE/tools/bench_linux/velmorov_kept_every_row" >"$runtime/full/velmorov/keys.txt"
    lines=$(grep -c '^[^#]' "$runtime/full/velmorov/keys.txt")
    echo "| start until the first frame, software renderer on Xvfb, no kept file (5 starts) | $(first_frames XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/none") |"
    echo "| the same, a kept file of every row bound, $lines lines (5 starts) | $(first_frames XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/full") |"
    # The window the screen's size and the font drawn at the scale that
    # fills it, as in the Deck's game mode.
    echo "| the same with no kept file and the windows filling the screen, as under gamescope (5 starts) | $(first_frames XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/none" GAMESCOPE_WAYLAND_DISPLAY=gamescope-0) |"

    XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime/none" "$LINUX_TRAINER" &
    trainer=$!
    sleep 3
    menu_kib=$(private_kib "$trainer")
    before=$(cpu_ns "$trainer")
    sleep 10
    after=$(cpu_ns "$trainer")
    echo "| processor time of the idle trainer (menu open, no lock, no key, no combo), over 10 s | $(( (after - before) / 1000 )) µs (goal ≤ 10 ms) |"
    echo "| private memory with the menu open | $((menu_kib / 1024)).$(( (menu_kib % 1024) * 10 / 1024 )) MiB |"
    start=$(now_ns)
    kill -TERM "$trainer"
    code=0
    wait "$trainer" || code=$?
    end=$(now_ns)
    echo "| SIGTERM until the trainer has ended | $(( (end - start) / 1000000 )) ms, exit code $code (goal ≤ 1 s, 0) |"
    size=$(strip -o "$runtime/stripped" "$LINUX_TRAINER" && stat -c %s "$runtime/stripped")
    echo "| size of the stripped \`velmorov\` | $((size / 1024)) KiB (goal ≤ 1536 KiB, checked by ctest) |"
    # With a stand-in and a runtime folder of its own.
    "$BUILD_NATIVE/tools/bench_linux/velmorov_pad_bench_linux"
  } >"$out"
  kill "$standin" 2>/dev/null || true
  rm -rf "$runtime"
  cat "$out"
}
