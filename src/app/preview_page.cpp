#include "app/preview_page.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

void PreviewPage::setBackgroundPage(const QString& background) {
  lines_ = {u"<body bgcolor="_s + background + u"></body>"_s};
}

void PreviewPage::setMarkupPage(const QString& background, const QString& markup) {
  lines_ = {u"<body bgcolor="_s + background + u">"_s, markup, u"</body>"_s};
}

QByteArray PreviewPage::toBytes() const {
  QByteArray bytes;
  for (const QString& line : lines_) bytes += line.toUtf8() + "\r\n";
  return bytes;
}

namespace {

// An open file or folder, closed when this goes.
class Descriptor {
 public:
  explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }

  int get() const { return descriptor_; }
  bool valid() const { return descriptor_ >= 0; }
  // Closes now; false when the close reports an error (some file systems report a failed write
  // only there).
  bool close() { return ::close(std::exchange(descriptor_, -1)) == 0; }

 private:
  int descriptor_;
};

// Why a path is refused when no system call failed but a check of this program's own did.
const QString kIsALink = u"Is a symbolic link"_s;
const QString kNotARegularFile = u"Not a regular file"_s;
const QString kAnotherUsersFile = u"Owned by another user"_s;
const QString kAnotherUsersFolder = u"Folder owned by another user"_s;

QString systemReason(int error) {
  return QString::fromLocal8Bit(std::generic_category().message(error));
}

[[noreturn]] void refuse(const QString& path, const QString& reason) {
  throw PreviewSaveError(
      (u"Cannot create file "_s + QDir::toNativeSeparators(path) + u": "_s + reason).toStdString());
}

[[noreturn]] void refuse(const QString& path, int error) {
  refuse(path, systemReason(error));
}

[[noreturn]] void failWriting(const QString& path, int error) {
  throw PreviewSaveError(
      (u"Cannot write file "_s + QDir::toNativeSeparators(path) + u": "_s + systemReason(error))
          .toStdString());
}

// Creates `folder` and every missing folder above it, each private to this user.
bool makeFolders(const QByteArray& folder) {
  if (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST) return true;
  const qsizetype slash = folder.lastIndexOf('/');
  if (errno != ENOENT || slash <= 0) return false;
  return makeFolders(folder.left(slash)) &&
         (::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST);
}

// Opens the folder of the page, making it when missing. Links on the way are followed, as people
// keep their cache on another disk; what is checked is the folder opened: it must be this user's
// own, or whoever owns it could put anything at the page's name. A link to a missing folder is
// refused rather than a folder made where it points: its disk may not be mounted yet.
Descriptor openOwnFolder(const QByteArray& folder, const QString& path) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  Descriptor opened(::open(folder.constData(), kFlags));
  if (!opened.valid() && errno == ENOENT && makeFolders(folder))
    opened = Descriptor(::open(folder.constData(), kFlags));
  if (!opened.valid()) refuse(path, errno);
  struct stat status {};
  if (::fstat(opened.get(), &status) != 0) refuse(path, errno);
  if (status.st_uid != ::geteuid()) refuse(path, kAnotherUsersFolder);
  return opened;
}

// Refuses to replace anything at the page's name but a regular file of this user's own, without
// opening it (opening a FIFO would wait, opening a device may act), and a file its owner made
// read-only. Nothing is taken from that file: its mode could be anything a hard link brought in.
void checkReplacedFile(int folder, const QByteArray& name, const QString& path) {
  struct stat status {};
  if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    refuse(path, errno);
  }
  if (S_ISLNK(status.st_mode)) refuse(path, kIsALink);
  if (S_ISDIR(status.st_mode)) refuse(path, EISDIR);
  if (!S_ISREG(status.st_mode)) refuse(path, kNotARegularFile);
  if (status.st_uid != ::geteuid()) refuse(path, kAnotherUsersFile);
  if ((status.st_mode & S_IWUSR) == 0 && ::geteuid() != 0) refuse(path, EACCES);
}

// A new file beside the page under a name no other file has, and that name. It has the mode of
// any new file, 0666 less the umask, whatever stood at the page's name.
std::pair<Descriptor, QByteArray> createTemporary(int folder, const QByteArray& name,
                                                  const QString& path) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    QByteArray temporary =
        '.' + name + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    Descriptor file(::openat(folder, temporary.constData(), kFlags, 0666));
    if (file.valid()) return {std::move(file), std::move(temporary)};
    error = errno;
  }
  refuse(path, error);
}

// Writes all of `bytes` to the file and closes it; the error number of the step that failed, or 0.
int fillAndClose(Descriptor file, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t written = ::write(file.get(), bytes.constData() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    done += written;
  }
  if (::fsync(file.get()) != 0 && errno != EINVAL) return errno;
  return file.close() ? 0 : errno;
}

// Whether a failed rename says that the page's name cannot take a file (an immutable file, a
// mount point), rather than that the storage failed.
bool placeRefused(int error) {
  return error != EIO && error != ENOSPC && error != EDQUOT;
}

// Fills the new file and renames it over the page's name; a link there is replaced, never
// followed. Whatever fails, the new file goes and the old page stays.
void writeAndReplace(int folder, Descriptor file, const QByteArray& temporary,
                     const QByteArray& name, const QByteArray& bytes, const QString& path) {
  int error = fillAndClose(std::move(file), bytes);
  const bool written = error == 0;
  if (written && ::renameat(folder, temporary.constData(), folder, name.constData()) == 0) return;
  if (written) error = errno;
  ::unlinkat(folder, temporary.constData(), 0);
  if (written && placeRefused(error)) refuse(path, error);
  failWriting(path, error);
}

}  // namespace

// Every check works on the open folder, not on its path, so the folder checked is the folder
// written into; the page's own name is only ever replaced by a rename.
void PreviewPage::saveToFile(const QString& path) const {
  const QByteArray clean =
      QFile::encodeName(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
  const qsizetype slash = clean.lastIndexOf('/');
  const QByteArray folder = slash == 0 ? QByteArray("/") : clean.left(slash);
  const QByteArray name = clean.mid(slash + 1);
  if (name.isEmpty() || name == "..") refuse(path, EISDIR);

  const Descriptor opened = openOwnFolder(folder, path);
  checkReplacedFile(opened.get(), name, path);
  auto [file, temporary] = createTemporary(opened.get(), name, path);
  writeAndReplace(opened.get(), std::move(file), temporary, name, toBytes(), path);
}

QString previewFilePath() {
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (!cache.startsWith(u'/')) cache = QDir::homePath() + u"/.cache"_s;
  return QDir::cleanPath(cache + u"/tamrela-test.htm"_s);
}
