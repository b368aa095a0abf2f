#!/usr/bin/env bash
# One shard of a ropefall-lab sweep as one task of a Slurm job array: of an array of N tasks, the
# I-th runs the sweep's runs I/N on the task's cores into OUT/shard-I. submit-sweep submits the
# array and the merge after it; by hand:
#   sbatch --array=1-N --cpus-per-task=C src/lab/slurm/sweep-shard.sbatch LAB SWEEP OUT
#SBATCH --job-name=ropefall-lab
set -euo pipefail
lab=$1
sweep=$2
out=$3
task=${SLURM_ARRAY_TASK_ID:?submit this as a job array (sbatch --array=1-N)}
first=${SLURM_ARRAY_TASK_MIN:-1}
count=${SLURM_ARRAY_TASK_COUNT:?submit this as a job array (sbatch --array=1-N)}
shard=$((task - first + 1))
"$lab" run "$sweep" --out "$out/shard-$shard" --shard "$shard/$count" --jobs "${SLURM_CPUS_PER_TASK:-1}" || status=$?
# Runs that failed are listed in the shard's runs.csv; only a sweep that could not run fails the task.
if [ "${status:-0}" -ne 0 ] && [ "${status:-0}" -ne 1 ]; then
  exit "$status"
fi
