// The window under faults of its surroundings: a preview file it may not replace, a clipboard that
// does not keep what it is given, and a web engine that cannot start. Whatever fails, the window
// says so once, leaves the old page on show and goes on working. Which faults stop a save, and
// that a stopped save changes nothing on disk, is preview_file_test's table.
//
// The web engine reads its settings once per process, so its faults need a process of their own:
// the test program runs itself again with --child and checks the window from inside that process.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>

#include "window_test_support.h"

using namespace window_test;
using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

const QString kDone = u"трансформация произведена успешно"_s;

// The error box of a save that a folder at the page's name stops.
QString cannotCreate(const QString& path) {
  return u"Cannot create file "_s + path + u": "_s + QString::fromLocal8Bit(std::strerror(EISDIR)) +
         u"."_s;
}

// Puts a folder in the place of the preview file, which no save can replace; the folder goes
// again when this does.
class FolderInThePagesPlace {
 public:
  explicit FolderInThePagesPlace(QString page) : page_(std::move(page)) {
    QFile::remove(page_);
    made_ = QDir().mkpath(page_) && writeFile(page_ + u"/kept.txt"_s, "kept\n");
  }
  ~FolderInThePagesPlace() { takeOff(); }
  FolderInThePagesPlace(const FolderInThePagesPlace&) = delete;
  FolderInThePagesPlace& operator=(const FolderInThePagesPlace&) = delete;

  bool made() const { return made_; }
  void takeOff() {
    if (std::exchange(made_, false)) QDir(page_).removeRecursively();
  }

 private:
  QString page_;
  bool made_ = false;
};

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
    QCOMPARE(markupLine(form)->text(), markup);
    QCOMPARE(markupLine(form)->selectedText(), markup);
    QCOMPARE(clipboardText(), markup);
    QCOMPARE(statusText(form), kDone);
  }();
  return markup;
}

}  // namespace

class FaultsTest : public FreshHomeTest {
  Q_OBJECT

 private slots:
  void failedSaveShowsTheErrorBox();
  void faultAtStartUp();
  void clipboardThatLosesTheMarkup_data();
  void clipboardThatLosesTheMarkup();
  void windowWorksWhenTheWebEngineCannotStart_data();
  void windowWorksWhenTheWebEngineCannotStart();
};

// A save the fault stops shows the error box once, after the transform before it is done; the
// view keeps its old page and loads nothing, the background preview is stopped and reported the
// same way, and once the fault is gone the next save and load work.
void FaultsTest::failedSaveShowsTheErrorBox() {
  std::unique_ptr<MainWindow> form;
  const bool viewLoads = openAndWaitForStartPage(form);
  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  if (viewLoads)
    QTRY_COMPARE_WITH_TIMEOUT(pageContent(previewView(*form), false), u"Hello wonderful world"_s,
                              20000);

  FolderInThePagesPlace fault(home().previewFile());
  QVERIFY(fault.made());
  std::optional<QSignalSpy> loads;
  if (viewLoads) loads.emplace(previewView(*form), &QWebEngineView::loadStarted);

  transformIntoFailedSave(*form, cannotCreate(home().previewFile()));
  if (QTest::currentTestFailed()) return;

  ShownBox backgroundShown;
  expectErrorBox(backgroundShown);
  QTest::mouseClick(showBackgroundButton(*form), Qt::LeftButton);
  QCOMPARE(backgroundShown.count, 1);
  QCOMPARE(backgroundShown.text, cannotCreate(home().previewFile()));
  QCOMPARE(fileBytes(home().previewFile() + u"/kept.txt"_s), QByteArray("kept\n"));
  if (viewLoads) {
    QCOMPARE(pageContent(previewView(*form), false), u"Hello wonderful world"_s);
    QCOMPARE(loads->count(), 0);
  }

  fault.takeOff();
  transform(*form, Mode::ThreeColor, u"Back to normal"_s);
  QCOMPARE(fileBytes(home().previewFile()), markupPage("black", markupLine(*form)->text()));
  if (viewLoads)
    QTRY_COMPARE_WITH_TIMEOUT(pageContent(previewView(*form), false), u"Back to normal"_s, 20000);
}

// A preview file that cannot be written at start-up: the error box, with the program's title,
// comes before the window; the window then opens and works, spectrum colours included, reports
// each later save that fails, and saves again once the fault is gone.
void FaultsTest::faultAtStartUp() {
  FolderInThePagesPlace fault(home().previewFile());
  QVERIFY(fault.made());

  ShownBox atStart;
  expectErrorBox(atStart);
  auto form = std::make_unique<MainWindow>(std::make_unique<tamrela::SeededRandom>(kSeed));
  QCOMPARE(atStart.count, 1);
  QCOMPARE(atStart.text, cannotCreate(home().previewFile()));
  QCOMPARE(atStart.title, u"app_faults_tests"_s);
  QCOMPARE(atStart.icon, QMessageBox::Critical);
  QVERIFY(!atStart.windowVisible);

  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  ShownBox later;
  expectErrorBox(later);
  transform(*form, Mode::Spectrum, u"Hello world"_s);
  QCOMPARE(later.count, 1);
  QCOMPARE(later.text, cannotCreate(home().previewFile()));
  const QString markup = firstMarkup(defaultRequest(Mode::Spectrum, u"Hello world"_s));
  QCOMPARE(markupLine(*form)->text(), markup);
  const QRegularExpression colored(u"<font color=[0-9A-F]{6}>"_s);
  QCOMPARE(markup.count(colored), markup.count(u"<font color="_s));
  QVERIFY(markup.count(colored) > 0);

  fault.takeOff();
  QTest::mouseClick(showBackgroundButton(*form), Qt::LeftButton);
  QCOMPARE(fileBytes(home().previewFile()), kStartPage);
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
  QCOMPARE(markupLine(*form)->text(), markup);
  QCOMPARE(markupLine(*form)->selectedText(), markup);
  QVERIFY(markupLine(*form)->hasFocus());
  QCOMPARE(statusText(*form), kDone);
  QCOMPARE(fileBytes(home().previewFile()), markupPage("black", markup));

  QTest::keyClick(markupLine(*form), Qt::Key_C, Qt::ControlModifier);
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
  QCOMPARE(previewView(*form) != nullptr, viewExpected_);
  auto* note = form->findChild<QLabel*>(u"previewUnavailable"_s);
  QCOMPARE(note != nullptr, !viewExpected_);
  if (note != nullptr) {
    QVERIFY(note->isVisible());
    QVERIFY(!note->toolTip().isEmpty());
  }
  QCOMPARE(fileBytes(home.previewFile()), kStartPage);

  transform(*form, Mode::FourColor, u"Hello wonderful world"_s);
  const QString markup = firstMarkup(defaultRequest(Mode::FourColor, u"Hello wonderful world"_s));
  QCOMPARE(markupLine(*form)->text(), markup);
  QCOMPARE(clipboardText(), markup);
  QCOMPARE(statusText(*form), kDone);
  QCOMPARE(fileBytes(home.previewFile()), markupPage("black", markup));

  QTest::mouseClick(showBackgroundButton(*form), Qt::LeftButton);
  QCOMPARE(fileBytes(home.previewFile()), kStartPage);
  QTest::mouseClick(clearButton(*form), Qt::LeftButton);
  QVERIFY(textLine(*form)->text().isEmpty() && markupLine(*form)->text().isEmpty());
  QTest::mouseClick(exitButton(*form), Qt::LeftButton);
  QVERIFY(!form->isVisible());
}

int main(int argc, char* argv[]) {
  // --child ROLE comes first; Qt Test gets the rest.
  const bool child = argc >= 3 && std::strcmp(argv[1], "--child") == 0;
  const QByteArray role = child ? QByteArray(argv[2]) : QByteArray();
  const int ours = child ? 2 : 0;
  std::vector<char*> testArguments{argv[0]};
  testArguments.insert(testArguments.end(), argv + 1 + ours, argv + argc);
  const int testArgumentCount = static_cast<int>(testArguments.size());

  drawPreviewInSoftware();
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  if (role == "without-view" || role == "broken-view") {
    WebEngineFaultChild test(role == "broken-view");
    return QTest::qExec(&test, testArgumentCount, testArguments.data());
  }
  FaultsTest test;
  return QTest::qExec(&test, testArgumentCount, testArguments.data());
}

#include "faults_test.moc"
