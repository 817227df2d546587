// Keeps a second copy of the game off a data folder while this one runs, as two games writing one
// store would lose each other's progress: an exclusive flock on wildshift.lock in the folder. The
// system lets go of it when the process ends however it ends, so a crash leaves no stale lock.
#pragma once

#include <filesystem>
#include <string>

class FolderLock {
 public:
  static constexpr const char* fileName = "wildshift.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the folder's lock and holds it until destroyed. False, with the reason in error, when
  // another process holds it or the lock file cannot be opened.
  bool acquire(const std::filesystem::path& folder, std::string& error);

 private:
  int fd_ = -1;
};
