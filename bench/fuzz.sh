#!/usr/bin/env bash
# Runs the fuzz target for longer than CI does and prints the number of
# executions. The corpus it grows is kept in build-fuzz/corpus.
#   bench/fuzz.sh [seconds]        (default 600; JOBS=n runs n fuzzers)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages cmake make clang-14 libclang-rt-14-dev
seconds=${1:-600}
jobs=${JOBS:-1}
cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build-fuzz -j"$(nproc)" >/dev/null
mkdir -p build-fuzz/corpus build-fuzz/logs
rm -f build-fuzz/logs/*.log
status=0
for ((i = 0; i < jobs; i++)); do
    build-fuzz/generate_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict=tests/fuzz/generate.dict -print_final_stats=1 -artifact_prefix=build-fuzz/ \
        build-fuzz/corpus tests/fuzz/corpus >"build-fuzz/logs/$i.log" 2>&1 &
done
for ((i = 0; i < jobs; i++)); do wait -n || status=1; done
awk -v s="$seconds" '
    /stat::number_of_executed_units/ { runs += $2 }
    /stat::peak_rss_mb/ { if ($2 > rss) rss = $2 }
    END { printf "fuzz: %d executions in %d s, peak %d MB\n", runs, s, rss }' build-fuzz/logs/*.log
corpus=$(find build-fuzz/corpus -type f | wc -l)
echo "corpus: $corpus inputs in build-fuzz/corpus"
if [ "$status" -ne 0 ]; then
    grep -h -A30 -E '==ERROR|deadly signal|generate_fuzz:' build-fuzz/logs/*.log | head -80
    echo "a fuzzer failed; its input is build-fuzz/crash-* (replay: build/tests/fuzz_replay FILE)" >&2
    exit 1
fi
