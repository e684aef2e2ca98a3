// The window under faults of its surroundings: a preview file or folder it may not replace, a full
// file system, a clipboard that does not keep what it is given, and a web engine that cannot
// start. Whatever fails, the window says so once, leaves the old page as it was and goes on
// working.
//
// Some faults need a process of their own: the web engine reads its settings once per process,
// and a small file system is mounted in a mount namespace that only one process sees. The test
// program then runs itself again with --child and checks the window from inside that process.

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>

#include "window_test_support.h"

using namespace window_test;
using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

const QString kDone = u"трансформация произведена успешно"_s;

// The exit status of a child that could not set up its fault, so the parent skips instead of
// failing.
constexpr int kCannotSetUp = 77;

QString cannotCreate(const QString& path) {
  return u"Cannot create file "_s + path + u"."_s;
}

// Every file and folder under `folder`, each file with its bytes: two listings differ whenever
// anything in the folder was changed, added or left behind.
QMap<QString, QByteArray> folderContents(const QString& folder) {
  QMap<QString, QByteArray> contents;
  QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString path = entries.next();
    contents.insert(QDir(folder).relativeFilePath(path),
                    entries.fileInfo().isDir() ? QByteArray("<folder>") : fileBytes(path));
  }
  return contents;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Sets or clears the immutable attribute, which stops every change to a file or folder, root's
// included. False where the file system or the process's privileges do not allow it.
bool setImmutable(const QString& path, bool immutable) {
  const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
  if (descriptor < 0) return false;
  int flags = 0;
  bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(descriptor);
  return done;
}

enum class Fault {
  FolderInPlaceOfTheFile,
  FileWithoutWriteBits,
  ImmutableFile,
  FolderWithoutWriteBits,
  ImmutableFolder,
};

// A fault on the preview file or its folder, taken off again at the latest when this goes.
class PreviewFault {
 public:
  PreviewFault(Fault fault, QString folder, QString file)
      : fault_(fault), folder_(std::move(folder)), file_(std::move(file)) {}
  ~PreviewFault() { takeOff(); }
  PreviewFault(const PreviewFault&) = delete;
  PreviewFault& operator=(const PreviewFault&) = delete;

  // Puts the fault in place; returns why it cannot be made here, or an empty string.
  QString putOn() {
    const bool root = geteuid() == 0;
    switch (fault_) {
      case Fault::FolderInPlaceOfTheFile:
        QFile::remove(file_);
        if (!QDir().mkpath(file_) || !writeFile(file_ + u"/kept.txt"_s, "kept\n"))
          return u"cannot make the folder"_s;
        break;
      case Fault::FileWithoutWriteBits:
        if (root) return u"root writes past permission bits"_s;
        QFile::setPermissions(file_, QFile::ReadOwner | QFile::ReadUser);
        break;
      case Fault::ImmutableFile:
        if (!setImmutable(file_, true)) return u"this file system or user cannot set immutable"_s;
        break;
      case Fault::FolderWithoutWriteBits:
        if (root) return u"root writes past permission bits"_s;
        QFile::setPermissions(
            folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
        break;
      case Fault::ImmutableFolder:
        if (!setImmutable(folder_, true)) return u"this file system or user cannot set immutable"_s;
        break;
    }
    on_ = true;
    return {};
  }

  void takeOff() {
    if (!on_) return;
    on_ = false;
    const QFile::Permissions writable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    switch (fault_) {
      case Fault::FolderInPlaceOfTheFile:
        QDir(file_).removeRecursively();
        break;
      case Fault::FileWithoutWriteBits:
        QFile::setPermissions(file_, writable);
        break;
      case Fault::ImmutableFile:
        setImmutable(file_, false);
        break;
      case Fault::FolderWithoutWriteBits:
        QFile::setPermissions(folder_, writable | QFile::ExeOwner | QFile::ExeUser);
        break;
      case Fault::ImmutableFolder:
        setImmutable(folder_, false);
        break;
    }
  }

 private:
  Fault fault_;
  QString folder_;
  QString file_;
  bool on_ = false;
};

void addFaultRows() {
  QTest::addColumn<int>("fault");
  QTest::newRow("a folder in the file's place") << static_cast<int>(Fault::FolderInPlaceOfTheFile);
  QTest::newRow("file without write bits") << static_cast<int>(Fault::FileWithoutWriteBits);
  QTest::newRow("immutable file") << static_cast<int>(Fault::ImmutableFile);
  QTest::newRow("folder without write bits") << static_cast<int>(Fault::FolderWithoutWriteBits);
  QTest::newRow("immutable folder") << static_cast<int>(Fault::ImmutableFolder);
}

// What a run of this program with --child printed and how it ended.
struct ChildRun {
  int exitCode = -1;
  bool crashed = false;
  QString output;
};

// Runs this test program again as the child `role`, with the environment changed: "NAME=value"
// sets a variable, "-NAME" removes it.
ChildRun runChild(const QStringList& roleAndArguments, const QStringList& environmentChanges) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const QString& change : environmentChanges) {
    if (change.startsWith(u'-')) {
      environment.remove(change.mid(1));
    } else {
      environment.insert(change.section(u'=', 0, 0), change.section(u'=', 1));
    }
  }
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              QStringList{u"--child"_s} + roleAndArguments);
  ChildRun run;
  if (!child.waitForFinished(200000)) {
    child.kill();
    child.waitForFinished();
    run.output = u"<the child did not finish>\n"_s;
  }
  run.exitCode = child.exitCode();
  run.crashed = child.exitStatus() == QProcess::CrashExit;
  run.output += QString::fromLocal8Bit(child.readAll());
  return run;
}

// Transforms a three-colour text into a save that a fault stops: the error box shows `message`,
// and the transform itself stays done (output selected, clipboard, status). Returns the markup.
QString transformIntoFailedSave(MainWindow& form, const QString& message) {
  const QString text = u"Another line of text"_s;
  const QString markup = firstMarkup(defaultRequest(Mode::ThreeColor, text));
  ShownBox shown;
  expectErrorBox(shown);
  transform(form, Mode::ThreeColor, text);
  [&] {
    QCOMPARE(shown.count, 1);
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(form.markupLine->text(), markup);
    QCOMPARE(form.markupLine->selectedText(), markup);
    QCOMPARE(clipboardText(), markup);
    QCOMPARE(statusText(form), kDone);
  }();
  return markup;
}

}  // namespace

class FaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void failedSaveChangesNothingOnDisk_data();
  void failedSaveChangesNothingOnDisk();
  void faultAtStartUp_data();
  void faultAtStartUp();
  void fullFileSystem();
  void clipboardThatLosesTheMarkup_data();
  void clipboardThatLosesTheMarkup();
  void windowWorksWhenTheWebEngineCannotStart_data();
  void windowWorksWhenTheWebEngineCannotStart();

 private:
  std::unique_ptr<ScopedHome> home_;
};

void FaultsTest::init() {
  home_ = std::make_unique<ScopedHome>();
}

void FaultsTest::cleanup() {
  home_.reset();
}

void FaultsTest::failedSaveChangesNothingOnDisk_data() {
  addFaultRows();
}

// A save the fault stops shows the error box and leaves the folder exactly as it was, the view on
// its old page; the transform before the save stays done, and once the fault is gone the next
// save works.
void FaultsTest::failedSaveChangesNothingOnDisk() {
  QFETCH(int, fault);
  std::unique_ptr<MainWindow> form;
  const bool viewLoads = openAndWaitForStartPage(form);
  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  if (viewLoads)
    QTRY_COMPARE_WITH_TIMEOUT(pageContent(form->previewView, false), u"Hello wonderful world"_s,
                              20000);

  PreviewFault injected(static_cast<Fault>(fault), home_->cacheFolder(), home_->previewFile());
  if (const QString reason = injected.putOn(); !reason.isEmpty()) QSKIP(qPrintable(reason));
  const QMap<QString, QByteArray> before = folderContents(home_->cacheFolder());
  std::optional<QSignalSpy> loads;
  if (viewLoads) loads.emplace(form->previewView, &QWebEngineView::loadStarted);

  transformIntoFailedSave(*form, cannotCreate(home_->previewFile()));
  if (QTest::currentTestFailed()) return;

  ShownBox backgroundShown;
  expectErrorBox(backgroundShown);
  QTest::mouseClick(form->showBackgroundButton, Qt::LeftButton);
  QCOMPARE(backgroundShown.count, 1);
  QCOMPARE(backgroundShown.text, cannotCreate(home_->previewFile()));

  QCOMPARE(folderContents(home_->cacheFolder()), before);
  if (viewLoads) {
    QCOMPARE(pageContent(form->previewView, false), u"Hello wonderful world"_s);
    QCOMPARE(loads->count(), 0);
  }

  injected.takeOff();
  transform(*form, Mode::ThreeColor, u"Back to normal"_s);
  QCOMPARE(fileBytes(home_->previewFile()), markupPage("black", form->markupLine->text()));
  if (viewLoads)
    QTRY_COMPARE_WITH_TIMEOUT(pageContent(form->previewView, false), u"Back to normal"_s, 20000);
}

void FaultsTest::faultAtStartUp_data() {
  addFaultRows();
}

// A page left from an earlier run that cannot be replaced: the error box comes before the window,
// the old page stays, the window opens and works, spectrum colours included.
void FaultsTest::faultAtStartUp() {
  QFETCH(int, fault);
  QVERIFY(QDir().mkpath(home_->cacheFolder()));
  QVERIFY(
      writeFile(home_->previewFile(), "<body bgcolor=navy>\r\nfrom the last run\r\n</body>\r\n"));
  PreviewFault injected(static_cast<Fault>(fault), home_->cacheFolder(), home_->previewFile());
  if (const QString reason = injected.putOn(); !reason.isEmpty()) QSKIP(qPrintable(reason));
  const QMap<QString, QByteArray> before = folderContents(home_->cacheFolder());

  ShownBox atStart;
  expectErrorBox(atStart);
  auto form = std::make_unique<MainWindow>(std::make_unique<tamrela::SeededRandom>(kSeed));
  QCOMPARE(atStart.count, 1);
  QCOMPARE(atStart.text, cannotCreate(home_->previewFile()));
  QVERIFY(!atStart.windowVisible);
  QCOMPARE(folderContents(home_->cacheFolder()), before);

  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  ShownBox later;
  expectErrorBox(later);
  transform(*form, Mode::Spectrum, u"Hello world"_s);
  QCOMPARE(later.count, 1);
  const QString markup = firstMarkup(defaultRequest(Mode::Spectrum, u"Hello world"_s));
  QCOMPARE(form->markupLine->text(), markup);
  QVERIFY(markup.contains(u"<font color="_s));
  QCOMPARE(folderContents(home_->cacheFolder()), before);

  injected.takeOff();
  QTest::mouseClick(form->showBackgroundButton, Qt::LeftButton);
  QCOMPARE(fileBytes(home_->previewFile()), kStartPage);
}

// A real full file system: a small one mounted in a child process's own mount namespace, filled
// up once with data and once with files until no inode is left.
void FaultsTest::fullFileSystem() {
  const QString mountPoint = home_->cacheFolder();
  QVERIFY(QDir().mkpath(mountPoint));
  const ChildRun run = runChild({u"small-filesystem"_s, mountPoint}, {});
  if (run.exitCode == kCannotSetUp && !run.crashed)
    QSKIP(qPrintable(u"cannot mount a small file system here: "_s + run.output.trimmed()));
  QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.output));
  QVERIFY(folderContents(mountPoint).isEmpty());  // the mount was the child's alone
}

void FaultsTest::clipboardThatLosesTheMarkup_data() {
  QTest::addColumn<QString>("takenBy");
  QTest::newRow("emptied at once") << QString();
  QTest::newRow("taken by another program") << u"someone else's text"_s;
}

// Qt always has a clipboard object, but the system behind it may drop or take back what it gets
// (no clipboard service, another owner, no focus on Wayland). The markup is then still in the
// output line, selected and ready to copy by hand, and the status and the page are as usual.
void FaultsTest::clipboardThatLosesTheMarkup() {
  QFETCH(QString, takenBy);
  std::unique_ptr<MainWindow> form;
  openAndWaitForStartPage(form);
  QClipboard* clipboard = QGuiApplication::clipboard();
  QVERIFY(clipboard != nullptr);
  bool taking = false;
  const QMetaObject::Connection thief =
      connect(clipboard, &QClipboard::dataChanged, clipboard, [&taking, &takenBy, clipboard] {
        if (taking) return;
        taking = true;
        if (takenBy.isEmpty()) {
          clipboard->clear();
        } else {
          clipboard->setText(takenBy);
        }
        taking = false;
      });

  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  disconnect(thief);
  const QString markup = firstMarkup(defaultRequest(Mode::FourColor, u"Hello wonderful world"_s));
  QCOMPARE(clipboardText(), takenBy);
  QCOMPARE(form->markupLine->text(), markup);
  QCOMPARE(form->markupLine->selectedText(), markup);
  QVERIFY(form->markupLine->hasFocus());
  QCOMPARE(statusText(*form), kDone);
  QCOMPARE(fileBytes(home_->previewFile()), markupPage("black", markup));

  QTest::keyClick(form->markupLine, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(clipboardText(), markup);
}

void FaultsTest::windowWorksWhenTheWebEngineCannotStart_data() {
  QTest::addColumn<QStringList>("environment");
  QTest::addColumn<QString>("role");
  QTest::addColumn<bool>("rootOnly");
  QTest::addColumn<bool>("helperStartsWithTheEngine");
  QTest::newRow("helper process missing")
      << QStringList{u"QTWEBENGINEPROCESS_PATH=/nonexistent/QtWebEngineProcess"_s}
      << u"without-view"_s << false << false;
  QTest::newRow("resources missing") << QStringList{u"QTWEBENGINE_RESOURCES_PATH=/nonexistent"_s}
                                     << u"without-view"_s << false << false;
  QTest::newRow("root with the sandbox on")
      << QStringList{u"-QTWEBENGINE_DISABLE_SANDBOX"_s, u"-QTWEBENGINE_CHROMIUM_FLAGS"_s}
      << u"without-view"_s << true << false;
  QTest::newRow("helper process ends at once")
      << QStringList{u"QTWEBENGINEPROCESS_PATH=/bin/false"_s} << u"broken-view"_s << false << true;
  QTest::newRow("renderer cannot start, unknown flag")
      << QStringList{u"QTWEBENGINE_CHROMIUM_FLAGS=--no-such-flag --renderer-cmd-prefix=/bin/false"_s}
      << u"broken-view"_s << false << false;
}

// The web engine either cannot start at all (the engine would end the program, so the window goes
// without its view) or starts and loses its processes at once. Either way the window works.
void FaultsTest::windowWorksWhenTheWebEngineCannotStart() {
  QFETCH(QStringList, environment);
  QFETCH(QString, role);
  QFETCH(bool, rootOnly);
  QFETCH(bool, helperStartsWithTheEngine);
  const bool root = geteuid() == 0;
  if (rootOnly && !root) QSKIP("only root is refused the sandbox");
  const ChildRun run = runChild({role}, environment);
  // With its sandbox on, the engine starts its helper together with itself, and stops the whole
  // program when that helper dies at once; there is nothing left for the window to catch.
  const bool sandboxOn = !root && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
  if (helperStartsWithTheEngine && sandboxOn)
    QEXPECT_FAIL("", "the sandboxed engine ends the program when its helper dies", Continue);
  // Without the sandbox the engine still starts a zygote for its helpers; when the helper dies
  // before the zygote answers, the engine sometimes aborts the program itself, at a point no
  // window code runs at. That outcome is the engine's, not the window's.
  if (helperStartsWithTheEngine && run.crashed &&
      run.output.contains(u"Cannot communicate with zygote"_s))
    QSKIP("the web engine aborted the program before the window could go on");
  QVERIFY2(!run.crashed && run.exitCode == 0, qPrintable(run.output));
}

// Run in a child process: the window with a web engine that cannot start, or starts broken.
class WebEngineFaultChild : public QObject {
  Q_OBJECT

 public:
  explicit WebEngineFaultChild(bool viewExpected) : viewExpected_(viewExpected) {}

 private slots:
  void windowWorks();

 private:
  bool viewExpected_;
};

void WebEngineFaultChild::windowWorks() {
  ScopedHome home;
  auto form = openWindow();
  QCOMPARE(form->previewView != nullptr, viewExpected_);
  auto* note = form->findChild<QLabel*>(u"previewUnavailable"_s);
  QCOMPARE(note != nullptr, !viewExpected_);
  if (note != nullptr) {
    QVERIFY(note->isVisible());
    QVERIFY(!note->toolTip().isEmpty());
  }
  QCOMPARE(fileBytes(home.previewFile()), kStartPage);

  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  const QString markup = firstMarkup(defaultRequest(Mode::FourColor, u"Hello wonderful world"_s));
  QCOMPARE(form->markupLine->text(), markup);
  QCOMPARE(clipboardText(), markup);
  QCOMPARE(statusText(*form), kDone);
  QCOMPARE(fileBytes(home.previewFile()), markupPage("black", markup));

  QTest::mouseClick(form->showBackgroundButton, Qt::LeftButton);
  QCOMPARE(fileBytes(home.previewFile()), kStartPage);
  QTest::mouseClick(form->clearButton, Qt::LeftButton);
  QVERIFY(form->textLine->text().isEmpty() && form->markupLine->text().isEmpty());
  QTest::mouseClick(form->exitButton, Qt::LeftButton);
  QVERIFY(!form->isVisible());
}

// Run in a child process whose cache folder is a small file system of its own.
class SmallFileSystemChild : public QObject {
  Q_OBJECT

 private slots:
  void fullFileSystemKeepsTheOldPage_data();
  void fullFileSystemKeepsTheOldPage();
};

void SmallFileSystemChild::fullFileSystemKeepsTheOldPage_data() {
  QTest::addColumn<bool>("useUpInodes");
  QTest::newRow("no space left") << false;
  QTest::newRow("no inode left") << true;
}

void SmallFileSystemChild::fullFileSystemKeepsTheOldPage() {
  QFETCH(bool, useUpInodes);
  const QString folder = qEnvironmentVariable("XDG_CACHE_HOME");
  const QString page = folder + u"/tamrela-test.htm"_s;
  std::unique_ptr<MainWindow> form;
  ShownBox unexpected;
  const QPointer<QTimer> watch = expectErrorBox(unexpected);
  const bool viewLoads = openAndWaitForStartPage(form);
  delete watch;
  QVERIFY2(unexpected.count == 0, qPrintable(unexpected.text));
  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  const QByteArray oldPage = fileBytes(page);
  QCOMPARE(oldPage, markupPage("black", form->markupLine->text()));
  if (viewLoads)
    QTRY_COMPARE_WITH_TIMEOUT(pageContent(form->previewView, false), u"Hello wonderful world"_s,
                              20000);

  // Fill the file system until it refuses: one file as long as it will grow, or empty files
  // until there is no inode left for another.
  // The file system holds 64 KiB in at most 32 inodes; the bounds only stop a file system that
  // ignores those limits from filling the disk.
  QStringList fillers;
  bool refused = false;
  if (useUpInodes) {
    for (int number = 0; number < 1000 && !refused; ++number) {
      const QString filler = folder + u"/filler-"_s + QString::number(number);
      QFile file(filler);
      refused = !file.open(QIODevice::WriteOnly);
      if (!refused) fillers << filler;
    }
  } else {
    const QString filler = folder + u"/filler"_s;
    QFile file(filler);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    fillers << filler;
    for (int blocks = 0; blocks < 1000 && !refused; ++blocks)
      refused = file.write(QByteArray(4096, 'x')) != 4096;
  }
  QVERIFY(refused);
  const QMap<QString, QByteArray> before = folderContents(folder);
  std::optional<QSignalSpy> loads;
  if (viewLoads) loads.emplace(form->previewView, &QWebEngineView::loadStarted);

  // No inode: the new page cannot be created; no space: it is created and its writing fails.
  const QString markup =
      transformIntoFailedSave(*form, useUpInodes ? cannotCreate(page) : u"Stream write error."_s);
  if (QTest::currentTestFailed()) return;
  QCOMPARE(folderContents(folder), before);
  QCOMPARE(fileBytes(page), oldPage);
  if (viewLoads) {
    QCOMPARE(pageContent(form->previewView, false), u"Hello wonderful world"_s);
    QCOMPARE(loads->count(), 0);
  }

  for (const QString& filler : fillers) QVERIFY(QFile::remove(filler));
  QTest::mouseClick(form->transformButton, Qt::LeftButton);
  QCOMPARE(fileBytes(page), markupPage("black", markup));
}

namespace {

// Gives this process a mount namespace of its own, with a small file system over `folder` that no
// other process sees; it goes when the process ends. Done before any thread starts.
bool mountSmallFileSystem(const char* folder) {
  if (unshare(CLONE_NEWNS) != 0 ||
      mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("tamrela-test", folder, "tmpfs", MS_NOSUID | MS_NODEV | MS_NOEXEC,
            "size=64k,nr_inodes=32,mode=0700") != 0) {
    std::fprintf(stderr, "%s\n", std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  // --child ROLE [ARGUMENT] comes first; Qt Test gets the rest.
  const bool child = argc >= 3 && std::strcmp(argv[1], "--child") == 0;
  const QByteArray role = child ? QByteArray(argv[2]) : QByteArray();
  const int ours = !child ? 0 : role == "small-filesystem" && argc >= 4 ? 3 : 2;
  if (role == "small-filesystem") {
    if (ours != 3 || !mountSmallFileSystem(argv[3])) return kCannotSetUp;
    qputenv("XDG_CACHE_HOME", argv[3]);
  }
  std::vector<char*> testArguments{argv[0]};
  testArguments.insert(testArguments.end(), argv + 1 + ours, argv + argc);
  const int testArgumentCount = static_cast<int>(testArguments.size());

  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  if (role == "without-view" || role == "broken-view") {
    WebEngineFaultChild test(role == "broken-view");
    return QTest::qExec(&test, testArgumentCount, testArguments.data());
  }
  if (role == "small-filesystem") {
    SmallFileSystemChild test;
    return QTest::qExec(&test, testArgumentCount, testArguments.data());
  }
  FaultsTest test;
  return QTest::qExec(&test, testArgumentCount, testArguments.data());
}

#include "faults_test.moc"
