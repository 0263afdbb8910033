/*
 * Keeps a settings file shared by several processes, writing only the keys this process changed.
 * Changes wait in m_held, over the file's last read contents in m_disk and the fallbacks below
 * both; m_seen remembers what this process last knew of the file, to tell its own changes from
 * values it merely read. Each write locks, reads the file afresh, merges the changes and replaces
 * the file by a rename. update does the same around a callback, while save, saveUnder and sync
 * write held changes. A failed write leaves them held.
 */
#include "engine/SettingsFile.h"

#include "engine/SettingsIni.h"
#include "engine/SettingsLock.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>

namespace Tavro {

namespace {

// The slash is added before comparing so that "a/bc" does not count as under "a/b". An empty
// prefix takes in every key.
bool isUnder(const QString& key, const QString& prefix) {
  return prefix.isEmpty() || key == prefix || key.startsWith(prefix + QLatin1Char('/'));
}

// The GPU start-up's guard, under whatever group the run's product has.
bool isCrashGuard(const QString& key) {
  static const QString kGuard = QStringLiteral("InitOK");
  return key == kGuard || key.endsWith(QLatin1Char('/') + kGuard);
}

// The key as the file's store takes it: no empty parts, no "/" at either end.
QString normalized(const QString& key) {
  // "/a//b/" becomes "a/b". The public methods bring keys to this form before they look in the
  // maps, so all spellings of a key share one entry.
  return trimSlashes(key).split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QString fileErrorText(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

// The folder and its missing parents, as the toolkit's store makes them.
bool makeSettingsFolders(const QString& dir, QString& error) {
  const QByteArray path = QFile::encodeName(dir);
  struct stat st {};
  if (::stat(path.constData(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    error = QStringLiteral("%1 is not a folder").arg(dir);
    return false;
  }
  // Parents are made first, as mkdir creates one level only. The test for a slash beyond position
  // 0 ends the recursion below the root, or at the first part of a relative path.
  const int slash = dir.lastIndexOf(QLatin1Char('/'));
  if (slash > 0 && !makeSettingsFolders(dir.left(slash), error)) return false;
  // Another process may make the folder between the stat and this call, so EEXIST counts as
  // success.
  if (::mkdir(path.constData(), 0777) == 0 || errno == EEXIST) return true;
  error = QStringLiteral("cannot make the folder %1: %2").arg(dir, fileErrorText(errno));
  return false;
}

bool writeFileBytes(int fd, const QByteArray& bytes) {
  qint64 done = 0;
  while (done < bytes.size()) {
    // write may take only part of the bytes; the loop goes on from where it stopped.
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write that takes nothing sets no errno. Giving it one ends the loop and leaves the caller
    // an error to report.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += n;
  }
  return true;
}

// The whole file; false with errno when it cannot be read.
bool readSettingsText(const QByteArray& name, QByteArray& text) {
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  char buf[16384];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(buf, int(n));
  }
  // close may change errno, and lockAndRead needs the value from read to tell a missing file from
  // an unreadable one.
  const int error = errno;
  ::close(fd);
  errno = error;
  return ok;
}

}  // namespace

// The store as the file holds it under the lock, with the held values of
// this process on top; what the change sets or removes is gathered apart.
class SettingsFile::Transaction : public ISettings {
public:
  explicit Transaction(const SettingsFile& outer) : m_outer(outer) {}

  void clear() override { remove(QString()); }
  void sync() override {}
  int status() const override { return 0; }
  bool isWritable() const override { return true; }
  QString group() const override { return QString(); }
  bool hasKeys() const override { return !allKeys().isEmpty(); }
  QStringList allKeys() const override {
    std::set<QString> keys;
    // Keys of the outer store count unless changed here; changed ones count when they have a value
    // or, if removed, when a fallback still answers for them.
    for (const QString& k : m_outer.allKeys())
      if (!m_changes.count(k)) keys.insert(k);
    for (const auto& [k, v] : m_changes)
      if (v || m_outer.m_fallbacks.count(k)) keys.insert(k);
    return QStringList(keys.begin(), keys.end());
  }
  void setValue(const QString& key, const QVariant& value) override {
    const QString k = normalized(key);
    if (!k.isEmpty()) m_changes[k] = value;
  }
  QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const override {
    const std::optional<QVariant> v = known(normalized(key));
    return v ? *v : defaultValue;
  }
  void remove(const QString& key) override {
    const QString prefix = normalized(key);
    // allKeys returns a list of its own, so m_changes can grow inside the loop. A removal is
    // entered key by key, which lets a later setValue bring a single key back.
    for (const QString& k : allKeys())
      if (isUnder(k, prefix)) m_changes[k] = std::nullopt;
  }
  bool contains(const QString& key) const override { return known(normalized(key)).has_value(); }

  const Changes& changes() const { return m_changes; }

private:
  // A removal here hides both the held and the file's value but not the fallback, just as in the
  // outer store's known.
  std::optional<QVariant> known(const QString& key) const {
    const auto change = m_changes.find(key);
    if (change == m_changes.end()) return m_outer.known(key);
    if (change->second) return change->second;
    const auto fallback = m_outer.m_fallbacks.find(key);
    if (fallback != m_outer.m_fallbacks.end()) return fallback->second;
    return std::nullopt;
  }

  const SettingsFile& m_outer;
  // An entry without a value is a removal; a key with no entry is untouched and is not written.
  Changes m_changes;
};

SettingsFile::SettingsFile(const QString& path, Fallbacks fallbacks) : m_path(path), m_fallbacks(std::move(fallbacks)) {
  QByteArray text;
  // A missing or unreadable file leaves the store empty without reporting a problem; a later write
  // reads the file again and reports then.
  if (!readSettingsText(QFile::encodeName(m_path), text)) return;
  for (SettingsIni::Entry& e : SettingsIni::read(text)) {
    // The text is taken before the value is moved away on the line after next.
    const QByteArray text = SettingsIni::valueText(e.value);
    m_seen[e.key] = text;
    m_disk[e.key] = {std::move(e.value), text};
  }
}

// The path stays empty, which makes lockAndRead refuse every write with this reason; values set
// are still held and can be read back.
SettingsFile SettingsFile::inMemory(const QString& reason, Fallbacks fallbacks) {
  SettingsFile store;
  store.m_unstored = reason;
  store.m_fallbacks = std::move(fallbacks);
  return store;
}

std::optional<QVariant> SettingsFile::known(const QString& key) const {
  const auto held = m_held.find(key);
  // A held entry without a value is a removal: it skips the file's value below and goes straight
  // to the fallbacks.
  if (held != m_held.end() && held->second) return held->second;
  if (held == m_held.end()) {
    const auto disk = m_disk.find(key);
    if (disk != m_disk.end()) return disk->second.value;
  }
  // A key the user's file lacks (or this process removed from it) reads
  // from the files below it.
  const auto fallback = m_fallbacks.find(key);
  if (fallback != m_fallbacks.end()) return fallback->second;
  return std::nullopt;
}

QVariant SettingsFile::value(const QString& key, const QVariant& defaultValue) const {
  const QString k = normalized(key);
  const std::optional<QVariant> v = known(k);
  const QVariant answer = v ? *v : defaultValue;
  const auto seen = m_seen.find(k);
  // Remembers answers given for keys the file lacks, so that writing one back is not taken for a
  // change. Reading an absent key with default 5 and then setting it to 5 holds nothing, and the
  // file does not gain the key.
  if (!m_held.count(k) && !m_disk.count(k) && (seen == m_seen.end() || !seen->second))
    m_readAbsent[k].insert(SettingsIni::valueText(answer));
  return answer;
}

bool SettingsFile::isWhatItRead(const QString& key, const QByteArray& text) const {
  const auto seen = m_seen.find(key);
  // Once the file is known to have the key, only its own text counts; a value equal to a default
  // or fallback is then a real change and must be stored.
  if (seen != m_seen.end() && seen->second) return *seen->second == text;
  const auto read = m_readAbsent.find(key);
  if (read != m_readAbsent.end() && read->second.count(text)) return true;
  const auto fallback = m_fallbacks.find(key);
  return fallback != m_fallbacks.end() && SettingsIni::valueText(fallback->second) == text;
}

bool SettingsFile::contains(const QString& key) const {
  return known(normalized(key)).has_value();
}

void SettingsFile::setValue(const QString& key, const QVariant& value) {
  const QString k = normalized(key);
  if (k.isEmpty()) return;
  // An explicit set turns an earlier default into a choice, which dropOvertakenDefaults must not
  // discard.
  m_defaults.erase(k);
  // Back to what this process read: no change of its own.
  if (isWhatItRead(k, SettingsIni::valueText(value)))
    m_held.erase(k);
  else
    m_held[k] = value;
}

void SettingsFile::setDefault(const QString& key, const QVariant& value) {
  // setValue comes first because it erases the default mark. The mark is set again only if the
  // value is really held, so m_defaults names held keys only.
  setValue(key, value);
  const QString k = normalized(key);
  if (m_held.count(k)) m_defaults.insert(k);
}

void SettingsFile::remove(const QString& key) {
  const QString prefix = normalized(key);
  // The keys are gathered before anything is changed, because the second loop inserts into and
  // erases from m_held.
  std::set<QString> keys;
  for (const auto& [k, v] : m_held)
    if (isUnder(k, prefix)) keys.insert(k);
  for (const auto& [k, v] : m_seen)
    if (v && isUnder(k, prefix)) keys.insert(k);
  for (const QString& k : keys) {
    m_defaults.erase(k);
    const auto seen = m_seen.find(k);
    // Only a key known to be in the file needs a held removal; for the others, dropping the held
    // value is enough.
    if (seen != m_seen.end() && seen->second)
      m_held[k] = std::nullopt;
    else
      m_held.erase(k);  // never in the file as far as this process knows
  }
}

void SettingsFile::clear() {
  remove(QString());
}

QStringList SettingsFile::allKeys() const {
  std::set<QString> keys;
  for (const auto& [k, slot] : m_disk) {
    const auto held = m_held.find(k);
    // A key held as removed is left out here, but comes back through the fallbacks below if they
    // have it, in step with known.
    if (held == m_held.end() || held->second) keys.insert(k);
  }
  for (const auto& [k, v] : m_held)
    if (v) keys.insert(k);
  for (const auto& [k, v] : m_fallbacks) keys.insert(k);
  return QStringList(keys.begin(), keys.end());
}

QString SettingsFile::takeProblem() {
  QString problem;
  problem.swap(m_problem);
  return problem;
}

void SettingsFile::fail(const QString& why) {
  m_lastError = why;
  // Every later write fails the same way until the user acts: once is enough.
  if (!m_said.insert(why).second) return;
  // The first problem stays until takeProblem fetches it; a different one that comes before then
  // is only logged and kept in m_lastError.
  if (m_problem.isEmpty()) m_problem = why;
  qWarning("%s", qPrintable(why));
}

QString SettingsFile::whyReadOnly() const {
  auto readOnly = [](const QByteArray& name) {
    struct stat st {};
    // A file or folder that does not exist yet is not read-only; the write may still create it.
    if (::stat(name.constData(), &st) != 0) return false;
    // The mode first: access() grants the super-user everything.
    return !(st.st_mode & S_IWUSR) || ::access(name.constData(), W_OK) != 0;
  };
  const QString dir = QFileInfo(m_path).path();
  if (readOnly(QFile::encodeName(m_path))) return QStringLiteral("the file is read-only; it is left as it is");
  if (readOnly(QFile::encodeName(dir)))
    return QStringLiteral("its folder %1 is read-only; the file is left as it is").arg(dir);
  return QString();
}

// Takes defaults out of a write when the file's value changed since this process last knew it. If
// a key was absent, this process held default 5 and another stored 7, the 7 stays and 5 is
// forgotten. It needs the m_disk that lockAndRead has just filled.
void SettingsFile::dropOvertakenDefaults(Changes& picked) {
  for (auto it = picked.begin(); it != picked.end();) {
    const QString& key = it->first;
    if (!m_defaults.count(key)) {
      ++it;
      continue;
    }
    const auto disk = m_disk.find(key);
    const std::optional<QByteArray> now = disk == m_disk.end() ? std::nullopt
                                                               : std::optional<QByteArray>(disk->second.text);
    const auto seen = m_seen.find(key);
    // No entry in m_seen and an entry without text both mean that the key was not in the file.
    const std::optional<QByteArray> then = seen == m_seen.end() ? std::nullopt : seen->second;
    if (now == then) {
      ++it;
      continue;
    }
    // Another process set it meanwhile: that is the user's choice.
    m_defaults.erase(key);
    m_held.erase(key);
    m_seen[key] = now;
    it = picked.erase(it);
  }
}

// The caller owns the lock object, so the lock outlives this call and covers the merge and the
// rename that follow.
bool SettingsFile::lockAndRead(std::optional<SettingsLock>& lock, QString& error) {
  if (m_path.isEmpty()) {
    error = m_unstored;
    return false;
  }
  const QString what = QStringLiteral("the settings could not be stored in %1: ").arg(m_path);
  // Not even the lock beside a file the user keeps from being written.
  if (const QString why = whyReadOnly(); !why.isEmpty()) {
    error = what + why;
    return false;
  }
  lock.emplace(m_path + QStringLiteral(".lock"));
  if (!lock->locked()) {
    // The folder is made when the first write needs it.
    const QString dir = QFileInfo(m_path).path();
    QString why;
    // With the folder in place the lock failed for another reason, and making folders would not
    // help.
    if (QFileInfo(dir).isDir()) {
      error = what + lock->error();
      return false;
    }
    if (!makeSettingsFolders(dir, why)) {
      error = what + why;
      return false;
    }
    lock.emplace(m_path + QStringLiteral(".lock"));
    if (!lock->locked()) {
      error = what + lock->error();
      return false;
    }
  }
  // Read whole every time: a file's name, size and time can all come back
  // with other contents (numbers of freed files are given out again, and
  // the clock of file times is coarse).
  QByteArray text;
  // A file that does not exist is an empty store: the first write creates it.
  if (!readSettingsText(QFile::encodeName(m_path), text) && errno != ENOENT) {
    error = what + QStringLiteral("cannot read it (%1)").arg(fileErrorText(errno));
    return false;
  }
  Values fresh;
  for (SettingsIni::Entry& e : SettingsIni::read(text)) {
    QByteArray valueText = SettingsIni::valueText(e.value);
    fresh[e.key] = {std::move(e.value), std::move(valueText)};
  }
  // Replaced only after a complete read, so a failure above leaves the values known before.
  m_disk = std::move(fresh);
  return true;
}

// Merges the changes into a copy of m_disk and writes the whole file if any text differs. True
// means that the file holds the changes, wrote that it had to be replaced for them. The caller
// must hold the lock and have read the file under it.
bool SettingsFile::writeChanges(const Changes& changes, bool durable, bool& wrote) {
  wrote = false;
  // A copy, so that m_disk still matches the file when the write fails.
  Values next = m_disk;
  bool changed = false;
  for (const auto& [key, value] : changes) {
    auto slot = next.find(key);
    if (value) {
      QByteArray text = SettingsIni::valueText(*value);
      if (slot == next.end()) {
        next[key] = {*value, std::move(text)};
        changed = true;
      } else if (slot->second.text != text) {
        slot->second = {*value, std::move(text)};
        changed = true;
      }
    } else if (slot != next.end()) {
      next.erase(slot);
      changed = true;
    }
  }
  if (changed) {
    std::vector<SettingsIni::Entry> entries;
    entries.reserve(next.size());
    for (const auto& [key, slot] : next) entries.push_back({key, slot.value});
    const QByteArray text = SettingsIni::write(entries);

    const QString what = QStringLiteral("the settings could not be stored in %1: ").arg(m_path);
    const QByteArray target = QFile::encodeName(m_path);
    // Beside the file, so that the rename replaces it in one step; without
    // a name until it is whole, so that a process that dies on the way
    // leaves nothing behind.
    const QByteArray dir = QFile::encodeName(QFileInfo(m_path).path());
    // Not every file system supports unnamed files; when this fails, the loop below makes a named
    // one instead.
    int fd = ::open(dir.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    const bool unnamed = fd >= 0;
    QByteArray temp;
    // The process and a count: unique among the engines, and a name left by
    // one that died is stepped over. One count for every store of the
    // process, whichever thread writes it.
    static std::atomic<unsigned> written{0};
    auto nextName = [&] {
      temp = target + '.' + QByteArray::number(qint64(::getpid())) + '-' + QByteArray::number(++written);
    };
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
      nextName();
      fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      fail(what + QStringLiteral("cannot make a new file beside it (%1)").arg(fileErrorText(errno)));
      return false;
    }
    // The new file keeps the old one's permissions.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    int error = 0;
    if (!writeFileBytes(fd, text)) error = errno;
    // Done before the rename, so that the settings file's name does not come to stand for data not
    // yet on the disk. update asks for this, the ordinary saves do not.
    if (!error && durable && ::fdatasync(fd) != 0) error = errno;
    if (!error && unnamed) {
      // The unnamed file gets a name by linking its descriptor's entry in /proc, a symbolic link
      // that has to be followed. linkat does not replace an existing name, so the file takes a
      // temporary one first and the rename does the replacing.
      const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
      int linked = -1;
      for (int attempt = 0; linked != 0 && attempt < 100; ++attempt) {
        nextName();
        linked = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temp.constData(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno != EEXIST) break;
      }
      if (linked != 0) {
        error = errno;
        // The last name tried was not made by this process, so the clean-up below must not delete
        // it.
        temp.clear();
      }
    }
    // A write error may show only at close. An earlier error is kept, since it is the cause.
    if (::close(fd) != 0 && !error) error = errno;
    if (!error && ::rename(temp.constData(), target.constData()) != 0) error = errno;
    if (error) {
      if (!temp.isEmpty()) ::unlink(temp.constData());
      fail(what + fileErrorText(error));
      return false;
    }
    wrote = true;
  }
  m_disk = std::move(next);
  // Done even when nothing had to be written: m_seen must follow the file, or a later setValue
  // would be compared with an outdated text.
  for (const auto& [key, value] : changes) {
    const auto slot = m_disk.find(key);
    m_seen[key] = slot == m_disk.end() ? std::nullopt : std::optional<QByteArray>(slot->second.text);
  }
  return true;
}

template <class Pick>
bool SettingsFile::write(Pick pick) {
  // A copy of the chosen entries, because dropOvertakenDefaults erases from m_held while it walks
  // them.
  Changes picked;
  for (const auto& [key, value] : m_held)
    if (pick(key)) picked.emplace(key, value);
  if (picked.empty()) return false;
  std::optional<SettingsLock> lock;
  QString error;
  m_lastError.clear();
  if (!lockAndRead(lock, error)) {
    fail(error);
    return false;
  }
  // Must come after the fresh read, which shows what others stored, and before the merge, which
  // would overwrite it.
  dropOvertakenDefaults(picked);
  bool wrote = false;
  if (!writeChanges(picked, false, wrote)) return false;
  // Reached only after success; on the failures above the values stay held and the next save tries
  // them again.
  for (const auto& [key, value] : picked) {
    m_held.erase(key);
    m_defaults.erase(key);
  }
  // True only when the file was replaced. False covers a failure as well as nothing to write, or
  // values the file already had.
  return wrote;
}

void SettingsFile::sync() {
  // Only the crash guard is written at once; all other held changes wait for save or saveUnder.
  write(isCrashGuard);
}

bool SettingsFile::save() {
  return saveUnder(QString());
}

bool SettingsFile::saveUnder(const QString& key) {
  const QString prefix = normalized(key);
  return write([&prefix](const QString& k) { return isUnder(k, prefix); });
}

// The callback sees the file as read under the lock, so a change that adds 1 to a counter counts
// from what another process last stored, not from this one's older copy. Only keys the callback
// touched are written; other held changes stay held.
bool SettingsFile::update(const std::function<void(ISettings&)>& change) {
  std::optional<SettingsLock> lock;
  QString error;
  m_lastError.clear();
  // Without the file the change still runs, on what this process holds.
  const bool read = lockAndRead(lock, error);
  Transaction transaction(*this);
  change(transaction);
  const Changes& changes = transaction.changes();
  if (changes.empty()) return true;
  // What the callback sets or removes is a deliberate change, no longer a default that may be
  // dropped.
  for (const auto& [key, value] : changes) m_defaults.erase(key);
  bool wrote = false;
  if (!read) {
    fail(error);
  } else if (writeChanges(changes, true, wrote)) {
    // The file now has these values; an older held one would hide them.
    for (const auto& [key, value] : changes) m_held.erase(key);
    return true;
  }
  // The changes remain visible to this process and go out with a later save.
  for (const auto& [key, value] : changes) m_held[key] = value;
  return false;
}

}  // namespace Tavro
