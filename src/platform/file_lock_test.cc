// The database locks on real lock files: a second locker in the same process stands for another
// program, since a file lock belongs to the open file and not to the process.
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {
namespace {

class DatabaseLockerTest : public ::testing::Test {
 protected:
  ~DatabaseLockerTest() override {
    for (const std::string& path : {a_, b_}) std::remove(path.c_str());
  }
  std::string Path(const char* name) {
    return ::testing::TempDir() + "fw_lock_" + std::to_string(getpid()) + "_" + name + ".LCK";
  }
  std::string a_ = Path("A");
  std::string b_ = Path("B");
  RealDatabaseLocker program_;
  RealDatabaseLocker other_;
  int error_ = 0;
};

TEST_F(DatabaseLockerTest, AHeldLockIsTakenAgainAndStaysHeldAgainstOthers) {
  ASSERT_EQ(program_.Acquire(a_, &error_), LockResult::kLocked);
  // The same database opened again by the program holding it: no refusal, and no gap.
  EXPECT_EQ(program_.Acquire(a_, &error_), LockResult::kLocked);
  EXPECT_EQ(other_.Acquire(a_, &error_), LockResult::kBusy);
  EXPECT_NE(error_, 0);
  program_.Release(a_);
  EXPECT_EQ(other_.Acquire(a_, &error_), LockResult::kLocked);
  EXPECT_EQ(error_, 0);
}

TEST_F(DatabaseLockerTest, TwoDatabasesAreHeldAtOnceAndGivenUpOneByOne) {
  ASSERT_EQ(program_.Acquire(a_, &error_), LockResult::kLocked);
  ASSERT_EQ(program_.Acquire(b_, &error_), LockResult::kLocked);
  EXPECT_EQ(other_.Acquire(a_, &error_), LockResult::kBusy);
  EXPECT_EQ(other_.Acquire(b_, &error_), LockResult::kBusy);
  program_.Release(a_);
  program_.Release(a_);  // not held any more: nothing
  EXPECT_EQ(other_.Acquire(a_, &error_), LockResult::kLocked);
  EXPECT_EQ(other_.Acquire(b_, &error_), LockResult::kBusy);
}

TEST_F(DatabaseLockerTest, ALockFileThatCannotBeMadeFailsWithTheSystemsReason) {
  const std::string path = ::testing::TempDir() + "fw_lock_missing_dir/A.LCK";
  EXPECT_EQ(program_.Acquire(path, &error_), LockResult::kFailed);
  EXPECT_EQ(error_, ENOENT);
  EXPECT_EQ(program_.Acquire(a_, &error_), LockResult::kLocked);
}

}  // namespace
}  // namespace platform
