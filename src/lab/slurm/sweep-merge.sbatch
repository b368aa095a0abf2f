#!/usr/bin/env bash
# Joins the N shard folders of a ropefall-lab sweep (OUT/shard-1 ... OUT/shard-N) into OUT/merged;
# submit-sweep runs it once the job array has ended.
#   sbatch --dependency=afterok:ARRAY_JOB src/lab/slurm/sweep-merge.sbatch LAB OUT N
#SBATCH --job-name=ropefall-lab-merge
set -euo pipefail
lab=$1
out=$2
count=$3
shards=()
for ((i = 1; i <= count; i++)); do shards+=("$out/shard-$i"); done
exec "$lab" merge "${shards[@]}" --out "$out/merged"
