#!/usr/bin/env bash
# Builds the zip reader's libFuzzer target with clang (AddressSanitizer, libFuzzer) in
# its own build folder and runs it for a bounded time over a small seed corpus.
#   scripts/fuzz-zip.sh [SECONDS]        (default 60; build folder $KELO_FUZZ_BUILD_DIR)
# Needs clang and libclang-rt-14-dev; the seeds are made with python3 (and zip when present).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${KELO_FUZZ_BUILD_DIR:-$top/build-fuzz-zip}"
seconds="${1:-60}"

"$top/scripts/configure-fuzz.sh" "$build"
cmake --build "$build" --target zip_reader_fuzz kelo-zip -j"$(nproc)"

# Seeds: small archives of every shape the reader meets.
corpus="$build/zip-fuzz-corpus"
work="$build/zip-fuzz-seeds"
rm -rf "$work" && mkdir -p "$corpus" "$work/tree/gfx/clock"
printf 'the lock screen\n%.0s' {1..40} > "$work/tree/theme.reg"
head -c 700 /dev/urandom > "$work/tree/gfx/clock/0.png"
: > "$work/tree/empty.txt"
python3 - "$work" "$corpus" <<'PY'
import io, os, sys, zipfile
work, corpus = sys.argv[1], sys.argv[2]
tree = os.path.join(work, "tree")
def save(name, build):
    data = io.BytesIO()
    build(data)
    open(os.path.join(corpus, name), "wb").write(data.getvalue())
def walk(z, compression):
    for folder, _, files in sorted(os.walk(tree)):
        for name in sorted(files):
            path = os.path.join(folder, name)
            z.write(path, os.path.relpath(path, tree), compress_type=compression)
for label, compression in (("stored", zipfile.ZIP_STORED), ("deflated", zipfile.ZIP_DEFLATED)):
    save("python-" + label + ".zip", lambda out: walk(zipfile.ZipFile(out, "w"), compression))
def climbing(out):
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("../../up.txt", "x")
        z.writestr("C:\\drive.txt", "y")
        z.writestr("dir/", "")
        z.comment = b"a comment"
save("python-names.zip", climbing)
PY
(cd "$work" && "$build/bin/kelo-zip" create "$corpus/ours.zip" tree >/dev/null)
(cd "$work" && "$build/bin/kelo-zip" create --password fuzz "$corpus/ours-password.zip" tree >/dev/null)
if command -v zip >/dev/null; then
  (cd "$work/tree" && zip -q -r -P fuzz - . | cat > "$corpus/zip-password.zip")
fi

# Every input ends after at most the bounded time; a crash, a leak or a hang (10 s)
# fails the run.
"$build/bin/zip_reader_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -print_final_stats=1 "$corpus"
