#!/usr/bin/env bash
# The job-array script on a Slurm of one node, brought up here: a count in four
# shares, of which one task is requeued while it counts and another is stopped
# with SIGINT and requeued, must merge into the count run whole; each stopped
# task must have kept its checkpoint. Needs root and Debian's slurm-wlm and
# munge:
#   slurm_test.sh COUNT-SHARES.SBATCH QUORVANE-BATCH
set -uo pipefail
script=$(realpath "$1") tool=$(realpath "$2")
count=(--size 7 --count B2 F6)  # about 5 s a share on one core
shares=4

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: the daemons of a Slurm of one node run as root only"
    exit 77
fi
for program in munged munge unmunge slurmctld slurmd sbatch squeue sinfo scontrol scancel; do
    command -v "$program" >/dev/null || { echo "$program is missing: bash scripts/setup.sh slurm-wlm munge"; exit 1; }
done

folder=$(mktemp -d)
chmod 700 "$folder"
job=
# Cancels the job, if any task still runs, then ends exactly the daemons
# started here, by the ids in their pid files.
StopDaemons()
{
    local name pid
    if [ -n "$job" ]; then
        scancel "$job" 2>/dev/null
        WaitFor 20 Done >/dev/null
    fi
    for name in slurmd slurmctld munged; do
        [ -s "$folder/$name.pid" ] || continue
        pid=$(<"$folder/$name.pid")
        kill "$pid" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$folder"
}
trap StopDaemons EXIT
trap 'exit 1' INT TERM
Fail()
{
    echo "$*"
    local log
    for log in "$folder"/*.log "$folder"/run/*.log; do
        [ -f "$log" ] && { echo "--- $log"; tail -n 30 "$log"; }
    done
    exit 1
}
# WaitFor SECONDS COMMAND...: runs COMMAND every 0.2 s until it succeeds, and
# writes what it wrote then; fails after SECONDS.
WaitFor()
{
    local tries output
    for ((tries = $1 * 5; tries > 0; --tries)); do
        output=$("${@:2}" 2>/dev/null) && { printf '%s' "$output"; return 0; }
        sleep 0.2
    done
    return 1
}
# No task of the job is left in the queue.
Done() { [ -z "$(squeue -h -r -j "$job" -o %i)" ]; }
# A TCP port of this machine that nothing listens on.
FreePort()
{
    local port
    for ((port = $1; port < $1 + 200; ++port)); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { echo "$port"; return; }
    done
    echo "no free port from $1" >&2
    return 1
}

mkdir -p "$folder/munge" "$folder/state" "$folder/spool" "$folder/run"
chmod 700 "$folder/munge"
head -c 1024 /dev/urandom >"$folder/munge/munge.key"
chmod 400 "$folder/munge/munge.key"
socket=$folder/munge/munge.socket
munged --foreground --force --key-file="$folder/munge/munge.key" --socket="$socket" \
    --pid-file="$folder/munge/munged.pid" --log-file="$folder/munged.log" \
    --seed-file="$folder/munge/munged.seed" >/dev/null 2>&1 &
echo $! >"$folder/munged.pid"
WaitFor 10 bash -c "munge -n -S '$socket' | unmunge -S '$socket'" >/dev/null || Fail "munged did not start"

controllerPort=$(FreePort 16817) && nodePort=$(FreePort $((controllerPort + 1))) || Fail "no free ports"
cpus=$(nproc)
export SLURM_CONF=$folder/slurm.conf
cat >"$SLURM_CONF" <<EOF
ClusterName=quorvane-test
SlurmctldHost=localhost
SlurmctldPort=$controllerPort
SlurmdPort=$nodePort
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$socket,cred_expire=5
StateSaveLocation=$folder/state
SlurmdSpoolDir=$folder/spool
SlurmctldPidFile=$folder/slurmctld.pid
SlurmdPidFile=$folder/slurmd.pid
SlurmctldLogFile=$folder/slurmctld.log
SlurmdLogFile=$folder/slurmd.log
ProctrackType=proctrack/pgid
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SchedulerType=sched/builtin
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
MinJobAge=600
KillWait=10
NodeName=localhost CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
EOF
slurmctld -D -c -f "$SLURM_CONF" >/dev/null 2>&1 &
echo $! >"$folder/slurmctld.pid"
WaitFor 30 scontrol ping >/dev/null || Fail "slurmctld did not start"
slurmd -D -N localhost -f "$SLURM_CONF" >/dev/null 2>&1 &
echo $! >"$folder/slurmd.pid"
WaitFor 30 bash -c '[[ $(sinfo -h -n localhost -o %T) == idle ]]' >/dev/null || Fail "the node is not idle"

# The tasks run the tool of this build, on one core each.
job=$(PATH="$(dirname "$tool"):$PATH" sbatch --parsable --chdir="$folder/run" --array=1-$shares \
          --cpus-per-task=1 --export=ALL,SHARES=$shares "$script" "${count[@]}") || Fail "sbatch refused the script"
# The index of a running task, not INDEX, in which the tool has started.
CountingTask()
{
    local index id pid
    while read -r index id; do
        [[ $index == "$1" ]] && continue
        for pid in $(scontrol listpids "$id" 2>/dev/null | awk 'NR > 1 { print $1 }'); do
            if [[ $(cat "/proc/$pid/comm" 2>/dev/null) == quorvane-batch ]]; then
                echo "$index"
                return 0
            fi
        done
    done < <(squeue -h -r -j "$job" -t RUNNING -o '%K %A')
    return 1
}
Record() { scontrol -o show job "${job}_$1"; }
Ended() { [[ $(Record "$1") != *JobState=RUNNING* ]]; }

# One task is requeued while it counts, as a preemption does; another is sent
# SIGINT as a user stops it, and requeued once it has ended.
requeued=$(WaitFor 30 CountingTask '') || Fail "no task started counting"
sleep 0.5  # the tool's signal handlers are in place
scontrol requeue "${job}_$requeued" || Fail "scontrol requeue ${job}_$requeued failed"
stopped=$(WaitFor 30 CountingTask "$requeued") || Fail "no other task started counting"
sleep 0.5
scancel --signal=INT --full "${job}_$stopped" || Fail "scancel --signal=INT --full ${job}_$stopped failed"
WaitFor 30 Ended "$stopped" >/dev/null || Fail "task $stopped went on after SIGINT"
stoppedRecord=$(Record "$stopped")
scontrol requeue "${job}_$stopped" || Fail "scontrol requeue ${job}_$stopped failed"
WaitFor 120 Done >/dev/null || Fail "the tasks did not all end within 120 s"

failures=0
Check()
{
    if ! eval "$1"; then
        echo "$2"
        failures=$((failures + 1))
    fi
}
records=$(scontrol -o show job "$job")
Check '[ "$(grep -c "JobState=COMPLETED .*ExitCode=0:0" <<<"$records")" -eq $shares ]' \
      "every task must end complete with status 0: $records"
Check '[[ $stoppedRecord == *"ExitCode=130:0"* ]]' "task $stopped must end with status 130 on SIGINT: $stoppedRecord"
for index in "$requeued" "$stopped"; do
    Check '[[ $(Record "$index") == *" Restarts=1 "* ]]' "task $index must have run again: $(Record "$index")"
    log=$folder/run/count-${job}_$index.log
    Check 'grep -q "keeps the count so far" "$log"' "task $index must keep its checkpoint when stopped: $(cat "$log")"
done
merged=$("$tool" --merge "$folder"/run/state-* --format csv) || Fail "the shares do not merge"
whole=$("$tool" "${count[@]}" --format csv)
Check '[ "$merged" = "$whole" ]' "the merged shares give '$merged', the whole count '$whole'"
for csv in "$folder"/run/share-*.csv; do
    Check '[ "$(head -n 1 "$csv")" = start,end,tours ]' "$csv must be a plain table of start,end,tours"
done

[ $failures -eq 0 ] || Fail "$failures checks failed"
echo "task $requeued requeued, task $stopped stopped and requeued: the $shares shares merge into the whole count"
