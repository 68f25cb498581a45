#!/bin/sh
# A save as the system sees it, through strace: each rename is synced to the
# disk with its directory before the save goes on, and a save whose system
# calls are each cut short once by a signal (EINTR) still completes, with
# its backup. Skipped (77) without strace or where it cannot trace.
# Usage: syscalls_test.sh RIVO
. "$(dirname "$0")/../support/suite.sh"
command -v strace >/dev/null || { echo "no strace: skipped"; exit 77; }
strace -o /dev/null true 2>/dev/null || { echo "strace cannot trace here: skipped"; exit 77; }
cd "$dir" || exit 1
# LeakSanitizer cannot work under a tracer.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
hex() { od -An -tx1 -v "$1" | tr -d ' \n'; }
# The first F2 makes LETTER.UC2, the second saves over it with a backup.
printf '<LShift+Space>ab<F2><Del*5>LETTER.UC2<Enter>c<F2>' > save.keys
calls="write,fsync,rename,renameat2,fchmod,fchown,unlink"  # not the loader's openat and read

strace -f -o trace -e trace=openat,close,rename,renameat2,fsync "$rivo" --headless --keys save.keys > out 2>&1
check $? 0 "traced: exit status"
# Every rename of a save is followed by an fsync of a directory opened after it.
unsynced=$(awk '
  / rename\(| renameat2\(/ && / = 0$/ { renames++; if (owed) bad++; owed = 1 }
  /O_DIRECTORY/ && / = [0-9]+$/ { dir[$NF] = 1 }
  / close\(/ { fd = $0; sub(/.*close\(/, "", fd); sub(/\).*/, "", fd); delete dir[fd] }
  / fsync\(/ { fd = $0; sub(/.*fsync\(/, "", fd); sub(/\).*/, "", fd); if (fd in dir) owed = 0 }
  END { if (owed) bad++; print renames + 0, bad + 0 }' trace)
check "$unsynced" "3 0" "renames (document, backup, document) and renames not synced with their directory"

rm -f LETTER.UC2 LETTER.BAK
strace -f -o /dev/null -e trace=$calls -e inject=$calls:error=EINTR:when=1+2 "$rivo" --headless --keys save.keys \
  > out 2>&1
check $? 0 "every call cut short once: exit status"
check "$(hex LETTER.UC2)" 006100620063000d "every call cut short once: the document"
check "$(hex LETTER.BAK)" 00610062000d "every call cut short once: the backup"
ls -a | grep -q '^\.rivo-' && { echo "FAIL: a temporary file was left"; fail=1; }
exit $fail
