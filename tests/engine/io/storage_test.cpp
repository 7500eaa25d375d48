// Persistent storage: directories from the environment, and writes that are all or nothing.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/io/storage.h"

namespace heft::storage {
namespace {
namespace fs = std::filesystem;

// Returns a path that does not exist yet: leftovers are removed, but creating the directory is up
// to the caller. The process id keeps test processes running at the same time apart. Within one
// process the same name gives the same path, so a second call with it wipes the first directory.
fs::path freshDir(const std::string& name) {
  fs::path d = fs::temp_directory_path() / ("heft-storage-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  return d;
}

TEST(Storage, DataDirComesFromOverrideThenEnvironmentAndIsCreated) {
  fs::path env = freshDir("env");
  ::setenv("HEFT_DATA_DIR", env.c_str(), 1);
  EXPECT_EQ(dataDir(), env);
  EXPECT_TRUE(fs::is_directory(env));
  // Neither this directory nor its parent exists, so dataDir() has to create two levels. The
  // variable is still set here, which shows that the override wins over it.
  fs::path over = freshDir("override") / "nested";
  setDataDir(over);
  EXPECT_EQ(dataDir(), over);
  EXPECT_TRUE(fs::is_directory(over));
  ::unsetenv("HEFT_DATA_DIR");
}

TEST(Storage, AtomicWriteReplacesWholeFileAndLeavesNoTemporaries) {
  fs::path d = freshDir("atomic");
  fs::create_directories(d);
  fs::path f = d / "gamesave.save";
  std::string err, back;
  ASSERT_TRUE(writeFileAtomic(f, "first record", 12, err)) << err;
  // The second record is shorter on purpose: written over the first in place, 6 bytes on top of 12
  // would read back as "secondrecord".
  ASSERT_TRUE(writeFileAtomic(f, "second", 6, err)) << err;
  ASSERT_TRUE(readFile(f, back, err));
  EXPECT_EQ(back, "second");
  int files = 0;
  for (auto& e : fs::directory_iterator(d)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(Storage, FailedWriteKeepsTheOldFileAndSaysWhy) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  fs::path d = freshDir("readonly");
  fs::create_directories(d);
  fs::path f = d / "keep.txt";
  std::string err, back;
  ASSERT_TRUE(writeFileAtomic(f, "old", 3, err));
  ::chmod(d.c_str(), 0555);
  // Mode 0555 takes away the right to add or rename entries in the directory. The file's own mode
  // is unchanged, so the failure comes from the directory alone.
  EXPECT_FALSE(writeFileAtomic(f, "new", 3, err));
  EXPECT_FALSE(err.empty());
  ::chmod(d.c_str(), 0755);
  // Write permission is back before this check, since a failed ASSERT leaves the test at once and
  // a read-only directory would be left behind with a file that cannot be deleted.
  ASSERT_TRUE(readFile(f, back, err));
  EXPECT_EQ(back, "old");
}

TEST(Storage, FailedRenameLeavesTargetAndNoTemporary) {
  fs::path d = freshDir("rename");
  fs::path target = d / "taken";
  fs::create_directories(target / "inside");  // a non-empty directory cannot be replaced by a file
  std::string err;
  // The parent directory is writable, so the temporary file can be made and the failure comes only
  // at the replacing step, as the message checked next confirms.
  EXPECT_FALSE(writeFileAtomic(target, "x", 1, err));
  EXPECT_NE(err.find("cannot replace"), std::string::npos) << err;
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  int entries = 0;
  for (auto& e : fs::directory_iterator(d)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "the temporary file was removed";
}

TEST(Storage, WriteIntoMissingDirectoryFailsCleanly) {
  // Not even the parent of "sub" exists. The write must not create it, and fails already at making
  // its temporary file.
  fs::path f = freshDir("missing") / "sub" / "file";
  std::string err;
  EXPECT_FALSE(writeFileAtomic(f, "x", 1, err));
  EXPECT_NE(err.find("temporary file"), std::string::npos) << err;
  std::string back;
  EXPECT_FALSE(readFile(f, back, err));
}


// Only regular files of a bounded size are read: a FIFO would block for ever, /dev/zero would
// never end, a huge file would take seconds and gigabytes. Each is refused at once, saying why.
TEST(Storage, ReadRefusesWhatIsNotASmallRegularFile) {
  fs::path d = freshDir("kinds");
  fs::create_directories(d / "dir");
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", d / "zero");
  { std::ofstream(d / "big") << std::string(2000, 'x'); }
  { std::ofstream(d / "small") << "hello"; }
  fs::create_symlink(d / "small", d / "link");
  struct Case {
    const char* name;
    // The limit is inclusive: the 2000 bytes of "big" are refused at 1000 and read at exactly
    // 2000.
    size_t limit;
    const char* message;  // "" when it reads
  } cases[] = {
      {"dir", kMaxSaveBytes, "is a directory"},
      {"fifo", kMaxSaveBytes, "is not a regular file"},
      {"zero", kMaxSaveBytes, "is not a regular file"},
      {"big", 1000, "is larger than 1000 bytes"},
      {"missing", kMaxSaveBytes, "No such file"},
      {"big", 2000, ""},
      {"link", kMaxSaveBytes, ""},  // a link to a regular file is that file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The marker text shows that a refused read leaves the caller's string alone, neither clearing
    // it nor filling part of it.
    std::string out = "untouched", err;
    bool ok = readFile(d / c.name, out, err, c.limit);
    if (*c.message) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(out, "untouched");
      EXPECT_NE(err.find(c.message), std::string::npos) << err;
      EXPECT_NE(err.find((d / c.name).string()), std::string::npos) << "names the file: " << err;
    } else {
      EXPECT_TRUE(ok) << err;
      // "link" leads to "small", whose "hello" is 5 bytes.
      EXPECT_EQ(out.size(), std::string(c.name) == "big" ? 2000u : 5u);
    }
  }
  fs::remove_all(d);
}

}  // namespace
}  // namespace heft::storage
