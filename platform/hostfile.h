// Replacing a host file whole or not at all. The new content goes to a
// temporary file in the directory of the file it replaces (of the file a
// symbolic link points to, even one not made yet, so the link stays a link),
// is flushed to the disk and closed with every step checked, and only then
// renamed over the old file, taking the old file's permission bits (a new
// file gets the usual 0666 less the umask) and, as far as the system allows,
// its owner and group. Until the rename the old file is untouched; a
// failure at any step removes the temporary file. The rename is made
// durable by syncing its directory (a failure there is reported, the new
// file already in place). The temporary file is recorded for
// host_replace_remove_pending from the moment it exists. A path that names
// something other than a regular file (a terminal, /dev/null, a FIFO) is
// written directly.
//
// Results: 0 done, -1 failed with the reason in errno.
#pragma once
#include <cstdio>
#include <string>
#include <type_traits>

#include "test_hooks.h"

struct HostReplace {
  FILE *file = nullptr;  // where the new content is written
  int fd = -1;           // the file's descriptor, closed with `file`
  std::string temp;      // the temporary file; empty when writing directly
  std::string target;    // the file the rename replaces
};

int host_replace_open(const char *path, HostReplace *r);
// Flushes, syncs and closes the new content; the old file is still in place.
int host_replace_finish(HostReplace *r);
// Renames the finished temporary file over the target.
int host_replace_rename(HostReplace *r);
// Swaps the finished temporary file with the existing target: the target
// holds the new content, the temporary file (still pending, removed by
// host_replace_abort) the old, until a second swap puts them back. EINVAL
// (or ENOSYS) where the file system cannot swap; nothing has changed then.
int host_replace_exchange(HostReplace *r);
// Both steps; on failure the temporary file is gone.
int host_replace_commit(HostReplace *r);
// Closes what is open and removes the temporary file.
void host_replace_abort(HostReplace *r);

// Removes the temporary files of replacements under way, for a program
// ended in the middle of one. Async-signal-safe.
void host_replace_remove_pending();

// The drive layer's system calls: `call` (a call returning -1 or null with
// errno on failure) made again for as long as a signal cuts it short
// (EINTR). host_close never closes twice: a close cut short has closed.
void host_call_signal();  // tests: HOST_FAULT_SIGNAL
template <typename Call>
auto host_call(Call call) {
  host_call_signal();
  for (;;) {
    auto r = call();
    bool failed;
    if constexpr (std::is_pointer_v<decltype(r)>)
      failed = r == nullptr;
    else
      failed = r == -1;
    if (!failed || errno != EINTR) return r;
  }
}
int host_close(int fd);

// Reads a whole regular file of at most `size` bytes into `buf`; a longer
// file fails with EFBIG, anything but a regular file with EINVAL (a FIFO is
// never opened, so it cannot block).
int host_read_file(const char *path, void *buf, size_t size, size_t *got);

// Tests: the next step of this kind fails as a full disk or a failing device
// would make it fail (the step itself is not done).
enum {
  HOST_FAULT_NONE,
  HOST_FAULT_CREATE,  // the temporary file cannot be made (EACCES)
  HOST_FAULT_WRITE,   // the disk is full (ENOSPC)
  HOST_FAULT_SYNC,    // fsync reports an I/O error (EIO)
  HOST_FAULT_CLOSE,   // close reports an I/O error (EIO)
  HOST_FAULT_RENAME,  // the rename is refused (EACCES)
  HOST_FAULT_READ,    // a read reports an I/O error (EIO)
  HOST_FAULT_SIGNAL,  // SIGTERM comes just before a system call of the drive layer
};
inline int &host_fault = test_hooks.faults.host_fault;
// The fault hits the n-th step of its kind from now (1 = the next one).
inline int &host_fault_after = test_hooks.faults.host_fault_after;
