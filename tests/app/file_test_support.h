#pragma once

// Helpers of the tests that look at files on disk: reading and writing whole files, listing a
// folder so that any change in it shows, and the faults a test puts on a file (the immutable
// attribute, a lowered file size limit).

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>

namespace file_test {

inline QByteArray path8(const QString& path) {
  return QFile::encodeName(path);
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file's bytes, or "<missing>" when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline QString linkTarget(const QString& path) {
  char target[4096];
  const ssize_t length = ::readlink(path8(path).constData(), target, sizeof target);
  return length < 0 ? QStringLiteral("<unreadable>")
                    : QFile::decodeName(QByteArray(target, length));
}

// What is at `path`, described without following a link or opening anything but a regular file.
inline QString describe(const QString& path) {
  struct stat status {};
  if (::lstat(path8(path).constData(), &status) != 0) return QStringLiteral("<nothing>");
  const QString owner =
      QStringLiteral(" owner %1 mode %2").arg(status.st_uid).arg(status.st_mode & 07777, 0, 8);
  switch (status.st_mode & S_IFMT) {
    case S_IFREG:
      return QStringLiteral("file") + owner + QStringLiteral(" bytes ") +
             QString::fromLatin1(fileBytes(path).toHex());
    case S_IFDIR:
      return QStringLiteral("folder") + owner;
    case S_IFLNK:
      return QStringLiteral("link to ") + linkTarget(path) + owner;
    case S_IFIFO:
      return QStringLiteral("fifo") + owner;
    case S_IFSOCK:
      return QStringLiteral("socket") + owner;
    default:
      return QStringLiteral("device %1").arg(status.st_rdev) + owner;
  }
}

// Everything under `root`, each entry described: two listings differ whenever anything was
// written, added, left behind or had its owner or permissions changed.
inline QMap<QString, QString> folderContents(const QString& root) {
  QMap<QString, QString> found;
  QDirIterator entries(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString path = entries.next();
    found.insert(QDir(root).relativeFilePath(path), describe(path));
  }
  return found;
}

// Sets or clears the immutable attribute, which stops every change to a file or folder, root's
// included. False where the file system or the process's privileges do not allow it.
inline bool setImmutable(const QString& path, bool immutable) {
  const int descriptor = ::open(path8(path).constData(), O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) return false;
  int flags = 0;
  bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(descriptor);
  return done;
}

// Lowers the largest file this process may write, for as long as it lives; a write past it fails
// as on a full disk instead of stopping the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

}  // namespace file_test
