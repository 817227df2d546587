/*
 * Opens the lock file, creating it if needed, and takes an exclusive flock on it. The lock lasts
 * as long as the open descriptor, which the object stores only once the lock is held and closes in
 * its destructor.
 */
#include "app/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

bool FolderLock::acquire(const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path file = folder / fileName;
  // Close-on-exec: a link opener started by the game must not keep the folder locked after it.
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may change errno.
    const int why = errno;
    close(fd);
    error = why == EWOULDBLOCK ? "another Wildshift is running on the data folder " +
                                     folder.string() + "; close it, or pass another --data-dir"
                               : "cannot lock " + file.string() + ": " + std::strerror(why);
    return false;
  }
  fd_ = fd;
  return true;
}
