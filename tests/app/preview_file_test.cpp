// Saving the preview page: where it goes, what it refuses to replace, and what a failed save
// leaves behind. The page's path can be in a folder others write to, so the save must never
// write through a link or into anything that is not the user's own regular file; and whatever
// fails, the old page stays whole and nothing else is left in the folder.
//
// Faults that need root (another owner, a device, a mount) are skipped without it, and missing
// write bits, which root writes past, are skipped with it. Mounts are made in a mount namespace
// of this process's own, so no other process sees them.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "app/preview_page.h"
#include "file_test_support.h"

using namespace Qt::StringLiterals;
using namespace file_test;

namespace {

// An owner that is not the user running the tests.
constexpr uid_t kOtherUser = 4242;

QString systemReason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

QString cannotCreate(const QString& path, const QString& reason) {
  return u"Cannot create file "_s + path + u": "_s + reason;
}

QString cannotWrite(const QString& path, int error) {
  return u"Cannot write file "_s + path + u": "_s + systemReason(error);
}

// The message a save of `page` to `path` ends with; empty when it worked.
QString saveMessage(const PreviewPage& page, const QString& path) {
  try {
    page.saveToFile(path);
    return {};
  } catch (const PreviewSaveError& error) {
    return QString::fromUtf8(error.what());
  }
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t modeOf(const QString& path) {
  struct stat status {};
  return ::lstat(path8(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A page big enough that a nearly full file system or a low file size limit stops it.
PreviewPage bigPage() {
  PreviewPage page;
  page.setMarkupPage(u"black"_s, u"<font color=FF0000>Тамрела</font>"_s.repeated(400));
  return page;
}

PreviewPage smallPage() {
  PreviewPage page;
  page.setBackgroundPage(u"navy"_s);
  return page;
}

// Leaves a Unix socket file at `path`.
bool makeSocket(const QString& path) {
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = path8(path);
  if (descriptor < 0 || static_cast<size_t>(name.size()) >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, name.constData(), name.size());
  const bool bound = ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(descriptor);
  return bound;
}

// Leaves a symbolic link at `link` to `target`, which need not exist.
bool makeLink(const QString& target, const QString& link) {
  return ::symlink(path8(target).constData(), path8(link).constData()) == 0;
}

// Sets an environment variable, or removes it for a null value, until this goes.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const QByteArray& value)
      : name_(name), old_(qgetenv(name)), wasSet_(qEnvironmentVariableIsSet(name)) {
    if (value.isNull()) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  }
  ~ScopedVariable() {
    if (wasSet_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  QByteArray old_;
  bool wasSet_;
};

// Takes a fault off again, at the latest when it goes, so that a check failing half-way leaves
// nothing behind.
class Undo {
 public:
  Undo() = default;
  explicit Undo(std::function<void()> undo) : undo_(std::move(undo)) {}
  ~Undo() { now(); }
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;

  void set(std::function<void()> undo) { undo_ = std::move(undo); }
  void now() {
    if (undo_) std::exchange(undo_, nullptr)();
  }

 private:
  std::function<void()> undo_;
};

enum class PathCase {
  NoFileYet,
  OwnFile,
  RelativeCacheVariable,
  EmptyCacheVariable,
  LinkToOwnFile,
  DanglingLink,
  LinkToFolder,
  HomeCacheIsLink,
  FolderIsLink,
  FolderIsLinkNamedWithSlash,
  FolderUnderLinkedParent,
  LinkInLinkedFolder,
  FolderIsDanglingLink,
  CacheVariableWithSlash,
  FolderAtThePath,
  OtherUsersFile,
  OtherUsersFolder,
  LinkToOtherUsersFolder,
  Fifo,
  CharacterDevice,
  Socket,
};

enum class SaveFault {
  None,
  MissingFolder,
  MissingFolders,
  FolderIsAFile,
  ParentIsAFile,
  ReadOnlyFileSystem,
  FolderWithoutWriteBits,
  ImmutableFolder,
  FileWithoutWriteBits,
  ImmutableFile,
  NoSpaceLeft,
  NoInodeLeft,
  WriteCutShort,
};

// Links the cache folder to a folder of another user's: as root, a new folder given away; as
// anyone else, the root folder of the file system.
QString linkToOtherUsersFolder(const QString& cache, const QString& given) {
  QString target = u"/"_s;
  if (::geteuid() == 0) {
    target = given;
    if (!QDir().mkdir(given) || ::chown(path8(given).constData(), kOtherUser, kOtherUser) != 0)
      return u"cannot give a folder to another user"_s;
  }
  struct stat status {};
  if (::stat(path8(target).constData(), &status) != 0 || status.st_uid == ::geteuid())
    return u"no folder of another user's to link to"_s;
  return QDir().rmdir(cache) && makeLink(target, cache) ? QString() : u"cannot make the link"_s;
}

// The links of the situations that have them: where each is made, under the sandbox, and what it
// leads to there. A link at "cache" takes the cache folder's place.
struct LinkMade {
  PathCase situation;
  const char* at;
  const char* to;
};
constexpr LinkMade kLinks[] = {
    {PathCase::LinkToOwnFile, "cache/tamrela-test.htm", "mine.txt"},
    {PathCase::DanglingLink, "cache/tamrela-test.htm", "made-through-the-link"},
    {PathCase::LinkToFolder, "cache/tamrela-test.htm", "elsewhere"},
    {PathCase::HomeCacheIsLink, "home/.cache", "elsewhere"},
    {PathCase::FolderIsLink, "cache", "elsewhere"},
    {PathCase::FolderIsLinkNamedWithSlash, "cache", "elsewhere"},
    {PathCase::FolderUnderLinkedParent, "linked", "elsewhere"},
    {PathCase::LinkInLinkedFolder, "cache", "elsewhere"},
    {PathCase::LinkInLinkedFolder, "elsewhere/tamrela-test.htm", "mine.txt"},
    {PathCase::FolderIsDanglingLink, "cache", "on-a-disk-not-mounted"},
};

// Sets up the situations with a link, at the page's name or on the way to it.
QString putLinkInPlace(PathCase situation, const QString& root,
                       std::optional<ScopedVariable>& changedVariable) {
  if (situation == PathCase::LinkToOtherUsersFolder)
    return linkToOtherUsersFolder(root + u"/cache"_s, root + u"/others"_s);
  if (situation == PathCase::HomeCacheIsLink)
    changedVariable.emplace("XDG_CACHE_HOME", QByteArray());
  if (situation == PathCase::FolderIsLinkNamedWithSlash)
    changedVariable.emplace("XDG_CACHE_HOME", path8(root + u"/cache//"_s));
  if (situation == PathCase::FolderUnderLinkedParent)
    changedVariable.emplace("XDG_CACHE_HOME", path8(root + u"/linked/cache"_s));
  for (const LinkMade& link : kLinks) {
    if (link.situation != situation) continue;
    const QString at = root + u'/' + QLatin1String(link.at);
    if (QLatin1String(link.at) == QLatin1String("cache") && !QDir().rmdir(at))
      return u"cannot take the cache folder away"_s;
    if (!makeLink(root + u'/' + QLatin1String(link.to), at)) return u"cannot make the link"_s;
  }
  return {};
}

// A row of the path table in which the page saved at `path` lands at `landsAt`.
void works(const char* name, PathCase situation, const QString& path, const QString& landsAt) {
  QTest::newRow(name) << static_cast<int>(situation) << path << landsAt << QString();
}

// A row of the path table in which the save to cache/tamrela-test.htm is refused for `reason`.
void refused(const char* name, PathCase situation, const QString& reason) {
  QTest::newRow(name) << static_cast<int>(situation) << u"cache/tamrela-test.htm"_s << QString()
                      << reason;
}

// Sets up `situation` in the sandbox `root`, whose cache folder is root/cache; returns why it
// cannot be set up here, or nothing.
QString putInPlace(PathCase situation, const QString& root,
                   std::optional<ScopedVariable>& changedVariable) {
  const QString page = root + u"/cache/tamrela-test.htm"_s;
  const QByteArray page8 = path8(page);
  const bool asRoot = ::geteuid() == 0;
  switch (situation) {
    case PathCase::OwnFile:
      return writeFile(page, "an older page\r\n") ? QString() : u"cannot write the page"_s;
    case PathCase::RelativeCacheVariable:
      changedVariable.emplace("XDG_CACHE_HOME", "cache");
      return {};
    case PathCase::EmptyCacheVariable:
      changedVariable.emplace("XDG_CACHE_HOME", "");
      return {};
    case PathCase::CacheVariableWithSlash:
      changedVariable.emplace("XDG_CACHE_HOME", path8(root + u"/cache/"_s));
      return {};
    case PathCase::FolderAtThePath:
      return QDir().mkdir(page) ? QString() : u"cannot make the folder"_s;
    case PathCase::OtherUsersFile:
      if (!asRoot) return u"only root can give a file to another user"_s;
      if (!writeFile(page, "another user's page\r\n") ||
          ::chown(page8.constData(), kOtherUser, kOtherUser) != 0)
        return u"cannot give a file to another user"_s;
      return {};
    case PathCase::OtherUsersFolder:
      if (!asRoot) return u"only root can give a folder to another user"_s;
      return ::chown(path8(root + u"/cache"_s).constData(), kOtherUser, kOtherUser) == 0
                 ? QString()
                 : u"cannot give a folder to another user"_s;
    case PathCase::Fifo:
      return ::mkfifo(page8.constData(), 0600) == 0 ? QString() : u"cannot make a FIFO"_s;
    case PathCase::CharacterDevice:
      return ::mknod(page8.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0
                 ? QString()
                 : u"cannot make a device here"_s;
    case PathCase::Socket:
      return makeSocket(page) ? QString() : u"cannot make a socket"_s;
    default:
      return putLinkInPlace(situation, root, changedVariable);
  }
}

}  // namespace

class PreviewFileTest : public QObject {
  Q_OBJECT

 public:
  explicit PreviewFileTest(bool privateMounts) : privateMounts_(privateMounts) {}

 private slots:
  void pagePathRefusesWhatIsNotTheUsersOwn_data();
  void pagePathRefusesWhatIsNotTheUsersOwn();
  void saveFaultsKeepTheOldPage_data();
  void saveFaultsKeepTheOldPage();
  void pageGetsTheModeOfANewFile_data();
  void pageGetsTheModeOfANewFile();

 private:
  QString putOnFault(SaveFault fault, const QString& folder, Undo& undo);

  bool privateMounts_;
};

void PreviewFileTest::pagePathRefusesWhatIsNotTheUsersOwn_data() {
  QTest::addColumn<int>("situation");
  // Under the sandbox: the path previewFilePath() gives, and where the page is then found, links
  // followed; empty when the save is refused.
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("landsAt");
  QTest::addColumn<QString>("reason");  // why the save is refused
  const QString page = u"cache/tamrela-test.htm"_s;
  const QString homePage = u"home/.cache/tamrela-test.htm"_s;
  const QString linkedPage = u"elsewhere/tamrela-test.htm"_s;
  const QString link = u"Is a symbolic link"_s;
  const QString notRegular = u"Not a regular file"_s;
  works("no file yet", PathCase::NoFileYet, page, page);
  works("a page of the user's own", PathCase::OwnFile, page, page);
  works("relative XDG_CACHE_HOME", PathCase::RelativeCacheVariable, homePage, homePage);
  works("empty XDG_CACHE_HOME", PathCase::EmptyCacheVariable, homePage, homePage);
  refused("link to a file of the user's", PathCase::LinkToOwnFile, link);
  refused("dangling link", PathCase::DanglingLink, link);
  refused("link to a folder", PathCase::LinkToFolder, link);
  works("~/.cache is a link to a folder of the user's", PathCase::HomeCacheIsLink, homePage,
        linkedPage);
  works("XDG_CACHE_HOME is a link to a folder of the user's", PathCase::FolderIsLink, page,
        linkedPage);
  works("XDG_CACHE_HOME is a link, named with a slash", PathCase::FolderIsLinkNamedWithSlash, page,
        linkedPage);
  works("cache folder under a linked folder", PathCase::FolderUnderLinkedParent,
        u"linked/cache/tamrela-test.htm"_s, u"elsewhere/cache/tamrela-test.htm"_s);
  refused("link at the page's name in a linked cache folder", PathCase::LinkInLinkedFolder, link);
  // The folder it named may be on a disk not mounted yet: none is made in its place.
  refused("cache folder is a dangling link", PathCase::FolderIsDanglingLink, systemReason(ENOENT));
  works("XDG_CACHE_HOME with a slash", PathCase::CacheVariableWithSlash, page, page);
  refused("a folder at the page's name", PathCase::FolderAtThePath, systemReason(EISDIR));
  refused("another user's file", PathCase::OtherUsersFile, u"Owned by another user"_s);
  refused("another user's cache folder", PathCase::OtherUsersFolder,
          u"Folder owned by another user"_s);
  refused("cache folder is a link to another user's folder", PathCase::LinkToOtherUsersFolder,
          u"Folder owned by another user"_s);
  refused("FIFO", PathCase::Fifo, notRegular);
  refused("character device", PathCase::CharacterDevice, notRegular);
  refused("socket", PathCase::Socket, notRegular);
}

// The page is saved where previewFilePath() says, as the window does. Refused or not, nothing but
// the page and the folders made for it changes anywhere in the sandbox: no link target is written
// or created, no FIFO opened, no temporary file left.
void PreviewFileTest::pagePathRefusesWhatIsNotTheUsersOwn() {
  QFETCH(int, situation);
  QFETCH(QString, path);
  QFETCH(QString, landsAt);
  QFETCH(QString, reason);
  QTemporaryDir sandbox;
  QVERIFY(sandbox.isValid());
  const QString root = sandbox.path();
  QVERIFY(QDir().mkpath(root + u"/home"_s) && QDir().mkpath(root + u"/elsewhere"_s));
  QVERIFY(QDir().mkdir(root + u"/cache"_s));
  QVERIFY(writeFile(root + u"/mine.txt"_s, "the user's own file\n"));
  ScopedVariable home("HOME", path8(root + u"/home"_s));
  ScopedVariable cacheVariable("XDG_CACHE_HOME", path8(root + u"/cache"_s));
  const QString oldWorkingFolder = QDir::currentPath();
  QVERIFY(QDir::setCurrent(root));  // where a relative cache folder would be taken from
  Undo backHome([&oldWorkingFolder] { QDir::setCurrent(oldWorkingFolder); });
  std::optional<ScopedVariable> changedVariable;
  if (const QString skip = putInPlace(static_cast<PathCase>(situation), root, changedVariable);
      !skip.isEmpty())
    QSKIP(qPrintable(skip));
  QMap<QString, QString> expected = folderContents(root);

  const QString saved = previewFilePath();
  const QString message = saveMessage(smallPage(), saved);
  QCOMPARE(saved, root + u'/' + path);
  if (landsAt.isEmpty()) {
    QCOMPARE(message, cannotCreate(saved, reason));
  } else {
    QCOMPARE(message, QString());
    QCOMPARE(fileBytes(root + u'/' + landsAt), smallPage().toBytes());
    // Folders made for the page are the user's alone.
    for (QString folder = QFileInfo(landsAt).path(); folder != u"."_s;
         folder = QFileInfo(folder).path()) {
      if (!expected.contains(folder)) {
        QCOMPARE(modeOf(root + u'/' + folder), mode_t{0700});
        expected.insert(folder, describe(root + u'/' + folder));
      }
    }
    expected.insert(landsAt, describe(root + u'/' + landsAt));
  }
  QCOMPARE(folderContents(root), expected);
}

void PreviewFileTest::saveFaultsKeepTheOldPage_data() {
  QTest::addColumn<int>("fault");
  QTest::addColumn<QString>("folder");  // the page's folder, under the sandbox
  QTest::addColumn<bool>("hasOldPage");
  QTest::addColumn<QString>("message");  // "%1" stands for the page's path
  const auto row = [](const char* name, SaveFault fault, bool hasOldPage, const QString& message) {
    const QString folder = fault == SaveFault::MissingFolders  ? u"missing/above/cache"_s
                           : fault == SaveFault::ParentIsAFile ? u"a-file/cache"_s
                                                               : u"cache"_s;
    QTest::newRow(name) << static_cast<int>(fault) << folder << hasOldPage << message;
  };
  const auto cannot = [](int error) { return cannotCreate(u"%1"_s, systemReason(error)); };
  const auto cannotFill = [](int error) { return cannotWrite(u"%1"_s, error); };
  row("no fault", SaveFault::None, true, QString());
  row("missing folder is created", SaveFault::MissingFolder, false, QString());
  row("missing folders above it are created", SaveFault::MissingFolders, false, QString());
  row("folder is a file", SaveFault::FolderIsAFile, false, cannot(ENOTDIR));
  row("a folder above it is a file", SaveFault::ParentIsAFile, false, cannot(ENOTDIR));
  row("no write permission: read-only file system", SaveFault::ReadOnlyFileSystem, true,
      cannot(EROFS));
  row("no write permission: folder without write bits", SaveFault::FolderWithoutWriteBits, true,
      cannot(EACCES));
  row("no write permission: immutable folder", SaveFault::ImmutableFolder, true, cannot(EPERM));
  row("page cannot be replaced: file without write bits", SaveFault::FileWithoutWriteBits, true,
      cannot(EACCES));
  row("page cannot be replaced: immutable file", SaveFault::ImmutableFile, true, cannot(EPERM));
  row("full file system: no space", SaveFault::NoSpaceLeft, true, cannotFill(ENOSPC));
  row("full file system: no inode", SaveFault::NoInodeLeft, true, cannot(ENOSPC));
  // A write past the file size limit fails as on a full disk, with its own reason.
  row("write cut short", SaveFault::WriteCutShort, true, cannotFill(EFBIG));
}

// Every fault goes through the same steps: an old page (where the row has one), the fault, a save
// of a bigger page, the checks, the fault taken off. A refused save leaves everything as it was,
// the old page whole; a save that works leaves the new page and nothing else beside it.
void PreviewFileTest::saveFaultsKeepTheOldPage() {
  QFETCH(int, fault);
  QFETCH(QString, folder);
  QFETCH(bool, hasOldPage);
  QFETCH(QString, message);
  QTemporaryDir sandbox;
  QVERIFY(sandbox.isValid());
  folder = sandbox.path() + u'/' + folder;
  const QString page = folder + u"/tamrela-test.htm"_s;
  Undo undo;
  if (const QString reason = putOnFault(static_cast<SaveFault>(fault), folder, undo);
      !reason.isEmpty())
    QSKIP(qPrintable(reason));
  if (hasOldPage) QCOMPARE(fileBytes(page), smallPage().toBytes());
  const QMap<QString, QString> before = folderContents(sandbox.path());

  const QString shown = saveMessage(bigPage(), page);
  if (message.isEmpty()) {
    QCOMPARE(shown, QString());
    QCOMPARE(fileBytes(page), bigPage().toBytes());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                    QDir::NoDotAndDotDot),
             QStringList{u"tamrela-test.htm"_s});
    if (!hasOldPage) {
      for (QString made = folder; made != sandbox.path(); made = QFileInfo(made).path())
        QCOMPARE(modeOf(made), mode_t{0700});
    }
    return;
  }
  QCOMPARE(shown, QString(message).replace(u"%1"_s, page));
  QCOMPARE(folderContents(sandbox.path()), before);
  if (hasOldPage) QCOMPARE(fileBytes(page), smallPage().toBytes());
}

// Puts `fault` on the folder of the page, and into `undo` what takes it off; returns why the
// fault cannot be made here, or nothing.
QString PreviewFileTest::putOnFault(SaveFault fault, const QString& folder, Undo& undo) {
  const QString page = folder + u"/tamrela-test.htm"_s;
  const QByteArray folder8 = path8(folder);
  const auto writeOldPage = [&] {
    return QDir().mkpath(folder) && writeFile(page, smallPage().toBytes());
  };
  // A small file system of its own over the folder, holding the old page.
  const auto mountSmall = [&]() -> QString {
    if (!privateMounts_) return u"cannot mount here (needs root)"_s;
    if (!QDir().mkpath(folder) ||
        ::mount("tamrela-test", folder8.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=64k,nr_inodes=32,mode=0700") != 0)
      return u"cannot mount a small file system here"_s;
    undo.set([folder8] { ::umount2(folder8.constData(), MNT_DETACH); });
    return writeOldPage() ? QString() : u"cannot write the old page"_s;
  };
  switch (fault) {
    case SaveFault::None:
      return writeOldPage() ? QString() : u"cannot write the old page"_s;
    case SaveFault::MissingFolder:
      return {};
    case SaveFault::MissingFolders:
      return {};
    case SaveFault::FolderIsAFile:
      return writeFile(folder, "a file\n") ? QString() : u"cannot write the file"_s;
    case SaveFault::ParentIsAFile:
      return writeFile(QFileInfo(folder).path(), "a file\n") ? QString()
                                                             : u"cannot write the file"_s;
    case SaveFault::ReadOnlyFileSystem:
      if (!privateMounts_) return u"cannot mount here (needs root)"_s;
      if (!writeOldPage() ||
          ::mount(folder8.constData(), folder8.constData(), nullptr, MS_BIND, nullptr) != 0)
        return u"cannot bind the folder"_s;
      undo.set([folder8] { ::umount2(folder8.constData(), MNT_DETACH); });
      if (::mount(nullptr, folder8.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                  nullptr) != 0)
        return u"cannot make the folder read-only"_s;
      return {};
    case SaveFault::FolderWithoutWriteBits:
    case SaveFault::FileWithoutWriteBits: {
      if (::geteuid() == 0) return u"root writes past permission bits"_s;
      const bool onFolder = fault == SaveFault::FolderWithoutWriteBits;
      const QString target = onFolder ? folder : page;
      const QByteArray target8 = path8(target);
      if (!writeOldPage() || ::chmod(target8.constData(), onFolder ? 0500 : 0400) != 0)
        return u"cannot take the write bits off"_s;
      undo.set([target8, onFolder] { ::chmod(target8.constData(), onFolder ? 0700 : 0600); });
      return {};
    }
    case SaveFault::ImmutableFolder:
    case SaveFault::ImmutableFile: {
      const QString target = fault == SaveFault::ImmutableFolder ? folder : page;
      if (!writeOldPage() || !setImmutable(target, true))
        return u"this file system or user cannot make files immutable"_s;
      undo.set([target] { setImmutable(target, false); });
      return {};
    }
    case SaveFault::NoSpaceLeft:
    case SaveFault::NoInodeLeft: {
      if (QString reason = mountSmall(); !reason.isEmpty()) return reason;
      // One file as long as it will grow, or empty files until no inode is left; the bounds only
      // stop a file system that ignores its limits.
      const bool inodes = fault == SaveFault::NoInodeLeft;
      bool full = false;
      QFile filler(folder + u"/filler"_s);
      if (!inodes && !filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return u"cannot fill the file system"_s;
      for (int step = 0; step < 1000 && !full; ++step)
        full = inodes ? !writeFile(folder + u"/filler-"_s + QString::number(step), {})
                      : filler.write(QByteArray(4096, 'x')) != 4096;
      return full ? QString() : u"the small file system does not fill up"_s;
    }
    case SaveFault::WriteCutShort: {
      if (!writeOldPage()) return u"cannot write the old page"_s;
      // A write past the largest file this process may write fails as on a full disk.
      auto limit = std::make_shared<std::optional<FileSizeLimit>>();
      limit->emplace(static_cast<rlim_t>(smallPage().toBytes().size()) + 8);
      undo.set([limit] { limit->reset(); });
      return {};
    }
  }
  return u"unknown fault"_s;
}

void PreviewFileTest::pageGetsTheModeOfANewFile_data() {
  QTest::addColumn<int>("before");     // the mode of the file at the page's name; 0: none there
  QTest::addColumn<bool>("hardLink");  // whether that file is a hard link to another name
  QTest::newRow("no page yet") << 0 << false;
  QTest::newRow("a private page") << 0600 << false;
  QTest::newRow("a page everyone may write") << 0666 << false;
  QTest::newRow("a set-user-ID page") << 04755 << false;
  QTest::newRow("set-group-ID and sticky") << 03775 << false;
  QTest::newRow("a hard link to a set-user-ID program") << 04755 << true;
  QTest::newRow("a hard link to a private file") << 0600 << true;
}

// The page always gets the mode of a new file, never one from what stood at its name: a hard
// link there to a set-user-ID program of the user's must not turn the page into one. The file
// the link led to is left as it was.
void PreviewFileTest::pageGetsTheModeOfANewFile() {
  QFETCH(int, before);
  QFETCH(bool, hardLink);
  QTemporaryDir sandbox;
  const QString page = sandbox.path() + u"/tamrela-test.htm"_s;
  const QString program = sandbox.path() + u"/program"_s;
  const QByteArray programBytes = "#!/bin/sh\necho hello\n";
  if (before != 0) {
    const QString first = hardLink ? program : page;
    {
      QFile file(first);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(programBytes), programBytes.size());
    }
    QCOMPARE(::chmod(path8(first).constData(), static_cast<mode_t>(before)), 0);
    QCOMPARE(modeOf(first), static_cast<mode_t>(before));
    if (hardLink) QCOMPARE(::link(path8(program).constData(), path8(page).constData()), 0);
  }
  QCOMPARE(saveMessage(bigPage(), page), QString());
  QCOMPARE(modeOf(page), mode_t{0666 & ~currentUmask()});
  QCOMPARE(fileBytes(page), bigPage().toBytes());
  if (hardLink) {
    QCOMPARE(modeOf(program), static_cast<mode_t>(before));
    QCOMPARE(fileBytes(program), programBytes);
  }
}

int main(int argc, char* argv[]) {
  // A mount namespace of this process's own, before any thread starts, with mounts that do not
  // spread back to the system's.
  const bool privateMounts = ::unshare(CLONE_NEWNS) == 0 &&
                             ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  QCoreApplication application(argc, argv);
  PreviewFileTest test(privateMounts);
  return QTest::qExec(&test, argc, argv);
}

#include "preview_file_test.moc"
