#!/usr/bin/env bash
# Runs the four fuzz targets for longer than CI does, one after the other,
# and prints the number of executions of each and in all. The corpora they
# grow are kept in build-fuzz/corpus (generation), build-fuzz/reader_corpus
# (reader), build-fuzz/batch_corpus (the batch tool in process) and
# build-fuzz/parts_corpus (a library batch's parts file).
#   bench/fuzz.sh [seconds]        (default 600 a target; JOBS=n runs n fuzzers)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages cmake make clang-14 libclang-rt-14-dev
seconds=${1:-600}
jobs=${JOBS:-1}
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
status=0
total=0
# target, corpus, dictionary, replay program
for run in "generate_fuzz corpus generate.dict fuzz_replay" \
           "reader_fuzz reader_corpus reader.dict reader_fuzz_replay" \
           "batch_fuzz batch_corpus batch.dict batch_fuzz_replay" \
           "parts_fuzz parts_corpus parts.dict parts_fuzz_replay"; do
    read -r target corpus dict replay <<<"$run"
    logs=build-fuzz/logs/$target
    mkdir -p "build-fuzz/$corpus" "$logs"
    rm -f "$logs"/*.log
    failed=0
    for ((i = 0; i < jobs; i++)); do
        build-fuzz/"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -dict="tests/fuzz/$dict" -print_final_stats=1 -artifact_prefix="build-fuzz/$target-" \
            "build-fuzz/$corpus" "tests/fuzz/$corpus" >"$logs/$i.log" 2>&1 &
    done
    for ((i = 0; i < jobs; i++)); do wait -n || failed=1; done
    awk -v t="$target" -v s="$seconds" -v j="$jobs" '
        /stat::number_of_executed_units/ { runs += $2 }
        /stat::peak_rss_mb/ { if ($2 > rss) rss = $2 }
        END { printf "%s: %d executions in %d s by %d fuzzers, peak %d MB\n", t, runs, s, j, rss }' "$logs"/*.log
    total=$((total + $(awk '/stat::number_of_executed_units/ { runs += $2 } END { print runs + 0 }' "$logs"/*.log)))
    echo "corpus: $(find "build-fuzz/$corpus" -type f | wc -l) inputs in build-fuzz/$corpus"
    if [ "$failed" -ne 0 ]; then
        grep -h -A30 -E "==ERROR|deadly signal|$target:" "$logs"/*.log | head -80
        echo "$target failed; its input is build-fuzz/$target-crash-* (replay: build/tests/$replay FILE)" >&2
        status=1
    fi
done
echo "all targets: $total executions"
exit "$status"
