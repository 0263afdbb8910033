// The settings file's lock against the toolkit's own lock file, which older
// engines take around their writes: each keeps out while the other holds
// it, and a lock whose owner died is taken over by either.

#include "engine/SettingsLock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLockFile>

#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace settings_lock {
namespace {

using Tavro::SettingsLock;
using Tavro::Test::TempDir;

// A lock file left behind by a process that has ended without letting go.
void leaveAbandonedLock(const QString& path) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* lock = new SettingsLock(path, 0);
    ::_exit(lock->locked() ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(QFile::exists(path));
}

}  // namespace

TEST(SettingsLock, TheToolkitsLockAndThisOneKeepOutOfEachOthersWay) {
  TempDir dir;
  const QString path = QString::fromStdString(dir.file("Quenwick.conf.lock"));
  {
    QLockFile theirs(path);
    ASSERT_TRUE(theirs.tryLock(0));
    const SettingsLock mine(path, 50);
    EXPECT_FALSE(mine.locked());
    EXPECT_TRUE(mine.error().contains("held by process " + QString::number(::getpid()))) << mine.error().toStdString();
  }
  {
    const SettingsLock mine(path, 0);
    ASSERT_TRUE(mine.locked()) << mine.error().toStdString();
    QLockFile theirs(path);
    EXPECT_FALSE(theirs.tryLock(0));
    // Old enough for the toolkit to call it stale: its owner holds it still.
    const std::string name = path.toStdString();
    struct timeval old[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(name.c_str(), old), 0);
    EXPECT_FALSE(theirs.tryLock(0));
    EXPECT_FALSE(SettingsLock(path, 0).locked());
  }
  EXPECT_FALSE(QFile::exists(path)) << "the lock file outlived its lock";
  QLockFile theirs(path);
  EXPECT_TRUE(theirs.tryLock(0));
}

TEST(SettingsLock, ALockWhoseOwnerDiedIsTakenOverByEither) {
  TempDir dir;
  const QString path = QString::fromStdString(dir.file("Quenwick.conf.lock"));
  leaveAbandonedLock(path);
  {
    const SettingsLock mine(path, 0);
    EXPECT_TRUE(mine.locked()) << mine.error().toStdString();
  }
  // What it leaves behind is the toolkit's format: the toolkit sees the
  // owner gone too.
  leaveAbandonedLock(path);
  QLockFile theirs(path);
  EXPECT_TRUE(theirs.tryLock(0));
}

}  // namespace settings_lock
