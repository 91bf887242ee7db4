#!/bin/bash
# One share of a tour count per task of a Slurm job array. Each task keeps its
# count in a checkpoint, so a task that is preempted, requeued or stopped with
# a signal goes on from there when it runs again. From the folder that gets the
# results:
#   sbatch count-shares.sbatch                      (--size 7 --count, 64 shares)
#   sbatch --array=1-8 --export=ALL,SHARES=8 count-shares.sbatch --size 7 --count A1
# and once every task is done: quorvane-batch --merge state-* > 7x7.txt (the finished
# checkpoints, which name their count and share and bear a checksum)
#SBATCH --array=1-64 --cpus-per-task=16 --requeue
#SBATCH --output=count-%A_%a.log --open-mode=append
#SBATCH --signal=B:TERM@60
set -euo pipefail
shares=${SHARES:-64}
task=$SLURM_ARRAY_TASK_ID
(($# > 0)) || set -- --size 7 --count
# exec: the tool takes Slurm's signals itself, keeps its checkpoint and stops;
# a rerun writes the share's CSV whole again. --progress puts a line in the
# task's log every 10 seconds.
exec quorvane-batch "$@" --share "$task/$shares" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
    --checkpoint "state-$task" --progress --format csv > "share-$task.csv"
