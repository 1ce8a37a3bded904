#!/usr/bin/env bash
# Crash consistency of the storage engine. Every call that changes a file of the data folder
# (for backup and restore: of the working folder, where they write) during nine operations
# becomes, in turn, the point where the process is killed (SIGKILL), the disk fails (ENOSPC,
# EIO), a write stores only half its bytes on a disk that fills (short) or half its bytes and
# the process dies (torn); after each, the next start-up must find the folder sound, with every
# outcome the operation reported on disk, nothing stored twice, nothing half changed and nothing
# left over.
#
# usage: tests/crash/run.sh BUILD_DIR [OPERATION...]
#   OPERATION: save delete rename import startup backup restore replace merge (default: all)
# environment:
#   CRASH_MODES="kill ENOSPC EIO short torn full"  the modes to run (default: these six; short
#                                   and torn run on the calls that store bytes only; "full" is
#                                   the import on a disk that stays full; EROFS is also known)
#   CRASH_POINTS="3 17"             only these write points (default: every one)
#   CRASH_STEP=K                    ENOSPC, EIO, short and torn on every K-th point only
#                                   (default 1: every point; kill always runs on every point)
#   CRASH_KEEP=DIR                  keep the folder and logs of every failing case below DIR
#   CRASH_VERBOSE=1                 print every case, not only the failing ones
#   CRASH_PROBLEM_LINES=N           problem lines printed per failing case (default 4)
# Prints one line per failing case, a summary per operation and "N passed, N failed" last;
# exits 1 when any case failed, 2 when the tool itself cannot run.
set -u -o pipefail

build=$(cd "${1:?usage: run.sh BUILD_DIR [OPERATION...]}" && pwd) || exit 2
shift
driver=$build/tests/crash/crash_driver
shim=$build/tests/crash/libcrash_shim.so
if [[ ! -x $driver || ! -f $shim ]]; then
  echo "run.sh: build the crash_driver and crash_shim targets in $build first" >&2
  exit 2
fi
ops=("$@")
[[ ${#ops[@]} -eq 0 ]] && ops=(save delete rename import startup backup restore replace merge)
for op in "${ops[@]}"; do
  if [[ ! $op =~ ^(save|delete|rename|import|startup|backup|restore|replace|merge)$ ]]; then
    echo "run.sh: unknown operation $op" >&2
    exit 2
  fi
done
read -r -a modes <<<"${CRASH_MODES:-kill ENOSPC EIO short torn full}"
for mode in "${modes[@]}"; do
  if [[ ! $mode =~ ^(kill|ENOSPC|EIO|EROFS|short|torn|full)$ ]]; then
    echo "run.sh: unknown mode $mode in CRASH_MODES (kill, ENOSPC, EIO, EROFS, short, torn or full)" >&2
    exit 2
  fi
done
step=${CRASH_STEP:-1}
if [[ ! $step =~ ^[1-9][0-9]*$ ]]; then
  echo "run.sh: CRASH_STEP must be a whole number from 1" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/dk-crash.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT
if ! "$driver" setup "$work/setup" >"$work/setup.log" 2>&1; then
  cat "$work/setup.log" >&2
  echo "run.sh: the set-up folder could not be made" >&2
  exit 2
fi

passed=0
failed=0

# run_op OP [VAR=VALUE...]: OP on a fresh copy of the set-up folder under the crash library.
# Leaves the exit status in $rc, the output in $work/oplog.
run_op() {
  local op=$1
  shift
  rm -rf "$work/case"
  cp -a "$work/setup" "$work/case"
  local args=("$op" "$work/case")
  [[ $op == import ]] && args+=("$work/case/import-listing.xml")
  [[ $op == merge ]] && args+=("$work/case/merge-listing.xml")
  # A backup and a restore write beside the data folder (Backups, the restore's own folders and
  # marker): their calls count in the whole working folder, all but the activity logs'.
  local watched=$work/case/Data
  [[ $op == backup || $op == restore ]] && watched=$work/case
  # The shell's notice of a killed child is the point of the case, not news.
  {
    timeout -k 5 60 env LD_PRELOAD="$shim" DK_CRASH_DIR="$watched" \
      DK_CRASH_IGNORE=Debug.log:special.log:IO.log \
      DK_CRASH_TRACE="$work/trace" "$@" "$driver" "${args[@]}" >"$work/oplog" 2>"$work/operr"
    rc=$?
  } 2>/dev/null
}

# stores_bytes LABEL: whether the traced call carries bytes into a file (short and torn apply).
stores_bytes() {
  [[ $1 =~ ^(write|pwrite|writev|sendfile|copy_file_range)\  ]]
}

# Failures that need not be told: a removal that fails keeps what it was removing, and so does
# the renaming of an old backup to the hidden name it is removed under.
may_go_untold() {
  local label=$1
  [[ $label == unlink* || $label == remove\ * || $label == rmdir\ * ||
    ($label == rename* && $label == *" -> Backups/."*) ]]
}

# verify_case: the next start-up without the crash library; 0 when sound.
verify_case() {
  timeout -k 5 120 "$driver" verify "$work/case" "$work/oplog" >"$work/verify" 2>&1
}

# record NAME PROBLEM...: counts the case; prints and keeps it when it failed.
record() {
  local name=$1
  shift
  if [[ $# -eq 0 ]]; then
    passed=$((passed + 1))
    [[ -n ${CRASH_VERBOSE:-} ]] && echo "ok   $name"
    return 0
  fi
  failed=$((failed + 1))
  echo "FAIL $name"
  local line
  for line in "$@"; do echo "       $line"; done
  if [[ -n ${CRASH_KEEP:-} ]]; then
    local keep=$CRASH_KEEP/${name//[^A-Za-z0-9@._-]/_}
    mkdir -p "$keep"
    cp -a "$work/case" "$work/oplog" "$work/operr" "$work/verify" "$work/trace" "$keep/" 2>/dev/null
  fi
  return 1
}

# The verify output's problem lines, at most $CRASH_PROBLEM_LINES.
verify_problems() {
  local -a lines
  local most=${CRASH_PROBLEM_LINES:-4}
  mapfile -t lines < <(grep -v '^sound$\|^NOT SOUND$' "$work/verify")
  [[ ${#lines[@]} -eq 0 ]] && lines=("verify failed without saying why")
  if [[ ${#lines[@]} -gt $most ]]; then
    local more=$((${#lines[@]} - most))
    lines=("${lines[@]:0:most}" "... and $more more")
  fi
  printf '%s\n' "${lines[@]}"
}

# check_case OP MODE POINT LABEL: judges the run just made and its verify.
check_case() {
  local op=$1 mode=$2 point=$3 label=$4
  local -a problems=()
  local name="$op $mode@$point ($label)"
  local mark=' FAIL$'
  [[ $mode == short ]] && mark=' SHORT$'
  if [[ $mode == kill || $mode == torn ]]; then
    if [[ $rc -eq 0 ]]; then
      name+=" [the run ended before this point]"
    elif [[ $rc -ne 137 ]]; then
      problems+=("the operation exited $rc before the kill: $(tail -n 1 "$work/operr")")
    fi
  elif [[ $rc -ge 124 ]]; then
    problems+=("the operation died (exit $rc) on the injected $mode: $(tail -n 1 "$work/operr")")
  elif ! grep -q "$mark" "$work/trace"; then
    name+=" [the run ended before this point]"
  elif [[ $rc -eq 0 ]] && ! grep -q '^FAILED' "$work/oplog" &&
    { [[ $mode == short ]] || ! may_go_untold "$label"; }; then
    problems+=("the injected $mode was not reported: the operation said $(grep -v '^BEGIN\|^DONE' "$work/oplog" | tr '\n' ' ')")
  fi
  if ! verify_case; then
    mapfile -t -O "${#problems[@]}" problems < <(verify_problems)
  fi
  record "$name" "${problems[@]}"
}

# count_points OP: a run without faults; must succeed and verify sound. Sets $points (labels).
count_points() {
  local op=$1
  run_op "$op" DK_COUNT_FILE="$work/count"
  local -a problems=()
  [[ $rc -ne 0 ]] && problems+=("the operation failed without any fault: $(grep '^FAILED' "$work/oplog" | head -n 1)")
  verify_case || mapfile -t -O "${#problems[@]}" problems < <(verify_problems)
  record "$op without faults" "${problems[@]}"
  mapfile -t points < <(sed 's/^[0-9]* //' "$work/trace")
}

for op in "${ops[@]}"; do
  before_passed=$passed before_failed=$failed
  count_points "$op"
  n=${#points[@]}
  selected=${CRASH_POINTS:-$(seq 1 "$n")}
  summary=""
  for mode in "${modes[@]}"; do
    [[ $mode == full ]] && continue
    mode_failed=$failed mode_cases=$((passed + failed)) k=0
    for i in $selected; do
      ((i >= 1 && i <= n)) || continue
      label=${points[i - 1]}
      if [[ $mode == short || $mode == torn ]]; then
        stores_bytes "$label" || continue
      fi
      if [[ $mode != kill ]]; then
        k=$((k + 1))
        (((k - 1) % step == 0)) || continue
      fi
      case $mode in
        kill) run_op "$op" DK_CRASH_AT="$i" ;;
        short) run_op "$op" DK_SHORT_AT="$i" ;;
        torn) run_op "$op" DK_TORN_AT="$i" ;;
        *) run_op "$op" DK_FAIL_AT="$i" DK_FAIL_ERRNO="$mode" ;;
      esac
      check_case "$op" "$mode" "$i" "$label"
    done
    summary+=", $mode $((passed + failed - mode_cases)) run $((failed - mode_failed)) failed"
  done
  echo "== $op: $n write points; $((passed + failed - before_passed - before_failed)) cases," \
    "$((passed - before_passed)) passed, $((failed - before_failed)) failed$summary"
done

# A disk that stays full from some point of the import on: the import must say so (exit 1) and
# the folder must check sound afterwards with everything stored before it.
if [[ " ${ops[*]} " == *" import "* && " ${modes[*]} " == *" full "* && -z ${CRASH_POINTS:-} ]]; then
  count_points import
  n=${#points[@]}
  first_main=$(grep -n 'NewLogEntry.DB' <(printf '%s\n' "${points[@]}") | head -n 1 | cut -d: -f1)
  before_passed=$passed before_failed=$failed
  for from in $(printf '%s\n' 1 "${first_main:-1}" $(((n + 1) / 2)) | sort -un); do
    run_op import DK_FAIL_FROM="$from" DK_FAIL_ERRNO=ENOSPC
    problems=()
    [[ $rc -ne 1 ]] && problems+=("the import exited $rc on a full disk instead of 1: $(grep -v '^BEGIN\|^DONE' "$work/oplog" | tr '\n' ' ')")
    verify_case || mapfile -t -O "${#problems[@]}" problems < <(verify_problems)
    record "import full disk from $from (${points[from - 1]})" "${problems[@]}"
  done
  echo "== import on a full disk: $((passed - before_passed)) passed, $((failed - before_failed)) failed"
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
