// Persistent storage: directories from the environment, and writes that are all or nothing.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/io/storage.h"

namespace heft::storage {
namespace {
namespace fs = std::filesystem;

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
  EXPECT_FALSE(writeFileAtomic(f, "new", 3, err));
  EXPECT_FALSE(err.empty());
  ::chmod(d.c_str(), 0755);
  ASSERT_TRUE(readFile(f, back, err));
  EXPECT_EQ(back, "old");
}

TEST(Storage, FailedRenameLeavesTargetAndNoTemporary) {
  fs::path d = freshDir("rename");
  fs::path target = d / "taken";
  fs::create_directories(target / "inside");  // a non-empty directory cannot be replaced by a file
  std::string err;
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
  fs::path f = freshDir("missing") / "sub" / "file";
  std::string err;
  EXPECT_FALSE(writeFileAtomic(f, "x", 1, err));
  EXPECT_NE(err.find("temporary file"), std::string::npos) << err;
  std::string back;
  EXPECT_FALSE(readFile(f, back, err));
}

}  // namespace
}  // namespace heft::storage
