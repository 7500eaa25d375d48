/*
 * Chooses the game's data and config directories, guards the data directory with a lock, and reads
 * and writes whole files. Each directory call works the choice out again from the override and the
 * environment, but creates the directory only when the result has changed. The overrides, chosen
 * paths and lock result are function-local statics that last for the whole process. The file
 * functions do not look at the lock, so a writer has to ask mayWriteDataDir itself.
 */
#include "engine/io/storage.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "engine/core/log.h"

namespace heft::storage {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path>& dataOverride() {
  static std::optional<fs::path> p;
  return p;
}
std::optional<fs::path>& configOverride() {
  static std::optional<fs::path> p;
  return p;
}

fs::path home() {
  const char* h = std::getenv("HOME");
  return (h && *h) ? fs::path(h) : fs::path(".");
}

// The path is returned even when creation failed; the failure is logged here and does not stop the
// caller.
fs::path ensure(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  if (ec) log::error("cannot create directory " + p.string() + ": " + ec.message());
  return p;
}

}  // namespace

// Picks the override, else the variable naming the directory itself, else $XDG_*/heft, else
// ~/<fallback>; the directory is created whenever the choice changes.
static const fs::path& resolveDir(fs::path& cached, const std::optional<fs::path>& override, const char* ownVar,
                           const char* xdgVar, const char* homeFallback) {
  fs::path want;
  if (override) want = *override;
  else if (const char* d = std::getenv(ownVar); d && *d) want = d;
  else if (const char* x = std::getenv(xdgVar); x && *x) want = fs::path(x) / "heft";
  else want = home() / homeFallback;
  // `cached` is the caller's static and goes out by reference, so a later call that picks another
  // directory also changes the path behind references already handed out.
  if (want != cached) cached = ensure(want);
  return cached;
}

const fs::path& dataDir() {
  static fs::path cached;
  return resolveDir(cached, dataOverride(), "HEFT_DATA_DIR", "XDG_DATA_HOME", ".local/share/heft");
}

void setDataDir(const fs::path& dir) { dataOverride() = dir; }

const fs::path& configDir() {
  static fs::path cached;
  return resolveDir(cached, configOverride(), "HEFT_CONFIG_DIR", "XDG_CONFIG_HOME", ".config/heft");
}

void setConfigDir(const fs::path& dir) { configOverride() = dir; }

namespace {
DataDirLock& lockState() {
  static DataDirLock state = DataDirLock::Unlockable;
  return state;
}
bool& lockTried() {
  static bool tried = false;
  return tried;
}
}  // namespace

DataDirLock lockDataDir(std::string& error) {
  static int held = -1;
  lockTried() = true;
  // flock treats a second open of the file as a rival even within one process, so a lock already
  // held must end the call here.
  if (held >= 0) return lockState() = DataDirLock::Held;
  const fs::path file = dataDir() / "heft.lock";
  // The lock belongs to the open file, so a program started by the game that inherited the
  // descriptor could keep the directory locked after the game ends; O_CLOEXEC prevents that.
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
    return lockState() = DataDirLock::Unlockable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first because close may change errno.
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) {
      error = dataDir().string() + " is in use by another running game";
      return lockState() = DataDirLock::InUse;
    }
    error = "cannot lock " + file.string() + ": " + std::strerror(e);
    return lockState() = DataDirLock::Unlockable;
  }
  held = fd;  // kept open: the lock lasts as long as the process
  return lockState() = DataDirLock::Held;
}

bool mayWriteDataDir() { return !lockTried() || lockState() != DataDirLock::InUse; }

bool writeFileAtomic(const fs::path& path, const void* data, size_t size, std::string& error) {
  fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  // Staying in the target's directory keeps the rename within one file system, which it needs to
  // be atomic. mkstemp fills in the six X's in place, hence the writable, null-terminated copy.
  std::string tmpl = (dir / (path.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot create a temporary file in " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  // write may take fewer bytes than asked: 4 of 10 taken moves `p` on by 4 and leaves 6. A size of
  // 0 skips the loop and gives an empty file.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = std::string("write failed: ") + std::strerror(errno);
      ::close(fd);
      ::unlink(name.data());
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  // Synced before the rename, or a crash could leave the target's name on a file whose bytes never
  // reached the disk.
  if (::fsync(fd) != 0) {
    error = std::string("sync failed: ") + std::strerror(errno);
    ::close(fd);
    ::unlink(name.data());
    return false;
  }
  ::fchmod(fd, 0644);
  ::close(fd);
  if (::rename(name.data(), path.c_str()) != 0) {
    error = "cannot replace " + path.string() + ": " + std::strerror(errno);
    ::unlink(name.data());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool readFile(const fs::path& path, std::string& out, std::string& error, size_t maxBytes) {
  // Non-blocking, so that opening a FIFO does not wait for a writer; a regular file reads as usual.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno == EISDIR ? path.string() + " is a directory" : "cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Checks the open descriptor and not the path, so the file tested is the one read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? path.string() + " is a directory" : path.string() + " is not a regular file";
    ::close(fd);
    return false;
  }
  if (uint64_t(st.st_size) > maxBytes) {
    error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes (" + std::to_string(st.st_size) + ")";
    ::close(fd);
    return false;
  }
  std::string data;
  data.resize(size_t(st.st_size));
  size_t got = 0;
  // Reads to the end and not just to the size fstat gave, with room for one byte over the limit to
  // show that the file is too large. With maxBytes 10 and a 10-byte file, the buffer grows to 11
  // and the next read returns 0, which is a success; if an 11th byte arrives, `got` is 11 and the
  // file is refused.
  for (;;) {
    if (got == data.size()) {
      if (data.size() > maxBytes) break;
      data.resize(std::min(maxBytes + 1, data.size() + 4096));  // the file may have grown since fstat
    }
    ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path.string() + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  data.resize(got);
  // `out` is assigned only here, so a failed read leaves the caller's string as it was.
  out = std::move(data);
  return true;
}

std::string utcStamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace heft::storage
