// The preview view shows its page file and nothing else: no refresh, link, form or frame in the
// page takes it anywhere, a followed web link goes to the user's browser, and its context menu
// only copies and selects. Each way away is tried on a plain web view as well, which does follow
// it: that shows the page, the click and the wait are able to make the navigation happen.

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineSettings>

#include "app/preview_view.h"
#include "window_test_support.h"

using namespace Qt::StringLiterals;

namespace {

// A web server on 127.0.0.1 that counts the requests reaching it and answers each with a page.
class CountingServer : public QObject {
  Q_OBJECT

 public:
  CountingServer() {
    connect(&server_, &QTcpServer::newConnection, this, &CountingServer::answer);
    listening_ = server_.listen(QHostAddress::LocalHost);
  }

  bool listening() const { return listening_; }
  int requests() const { return requests_; }
  // The first line of every request, for messages.
  QString log() const { return log_.join(u"; "_s); }
  QString url(const QString& path) const {
    return u"http://127.0.0.1:%1%2"_s.arg(server_.serverPort()).arg(path);
  }

 private slots:
  void answer() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        if (!socket->property("counted").toBool()) {
          socket->setProperty("counted", true);
          // A view that shows the server's page asks for its icon afterwards, at a moment of its
          // own choosing; that follows the page, it is not a navigation.
          const QByteArray request = socket->peek(80);
          log_.append(QString::fromLatin1(request.left(request.indexOf('\r'))));
          if (!request.contains(" /favicon.ico ")) ++requests_;
          socket->write(
              "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 11\r\n"
              "Connection: close\r\n\r\nserver page");
          socket->disconnectFromHost();
        }
      });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

 private:
  QTcpServer server_;
  bool listening_ = false;
  int requests_ = 0;
  QStringList log_;
};

// Stands in for the user's web browser and file manager: counts what the desktop was asked to
// open.
class DesktopOpener : public QObject {
  Q_OBJECT

 public:
  DesktopOpener() {
    for (const QString& scheme : {u"http"_s, u"https"_s, u"file"_s})
      QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  ~DesktopOpener() override {
    for (const QString& scheme : {u"http"_s, u"https"_s, u"file"_s})
      QDesktopServices::unsetUrlHandler(scheme);
  }

  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened << url; }
};

bool writeText(const QString& path, const QString& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Shows the view with `file` loaded; false when the web engine loads no page here.
bool showLoaded(QWebEngineView& view, const QString& file) {
  view.resize(320, 200);
  view.show();
  if (!QTest::qWaitForWindowExposed(&view)) return false;
  QSignalSpy finished(&view, &QWebEngineView::loadFinished);
  view.load(QUrl::fromLocalFile(file));
  if (!finished.wait(30000) || !finished.first().first().toBool()) return false;
  // The widget that takes the mouse comes with the first page.
  return QTest::qWaitFor([&view] { return view.focusProxy() != nullptr; }, 5000);
}

void clickMiddle(QWebEngineView& view, Qt::MouseButton button = Qt::LeftButton) {
  QWidget* target = view.focusProxy();
  const QPoint middle = target->rect().center();
  QTest::mouseMove(target, middle);
  QTest::qWait(100);
  QTest::mouseClick(target, button, {}, middle);
}

// A page that fills the view with `body`, so a click in the middle lands on it.
QString fullPage(const QString& body) {
  return u"<html style=height:100%><body style=margin:0;height:100%>"_s + body + u"</body>"_s;
}

}  // namespace

class PreviewViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init();

  void followsNothingAway_data();
  void followsNothingAway();
  void ownLoadsShowEachNewPage();
  void viewIsSetUpForTheUsersText();
  void contextMenuOnlyCopiesAndSelects();
  void rightClickShowsTheRestrictedMenu();
  void windowShowsItsPageInAPreviewView();
  void windowRefusesALinkAtThePagesName();
  void windowUsesACacheFolderReachedThroughALink();

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  QString pageFile_;
  QString otherFile_;
};

void PreviewViewTest::init() {
  folder_ = std::make_unique<QTemporaryDir>();
  pageFile_ = folder_->filePath(u"tamrela-test.htm"_s);
  otherFile_ = folder_->filePath(u"other.htm"_s);
  QVERIFY(writeText(otherFile_, u"another local file"_s));
}

void PreviewViewTest::followsNothingAway_data() {
  QTest::addColumn<QString>("page");  // %SERVER% and %FILE% stand for the two places to go
  QTest::addColumn<bool>("click");
  QTest::addColumn<bool>("plainViewGoes");  // whether a plain web view follows it
  QTest::addColumn<int>("browserOpens");    // links the preview hands to the browser
  // Lets the page load remote content, so that the views' own navigation decides what a frame
  // from the server does.
  QTest::addColumn<bool>("remoteContent");

  const QString link = u"<a href=%1 %2 style=display:block;height:100%>link</a>"_s;
  QTest::newRow("meta refresh to file:")
      << u"<meta http-equiv=refresh content=\"0;url=%FILE%\">refresh"_s << false << true << 0
      << false;
  QTest::newRow("meta refresh to the server")
      << u"<meta http-equiv=refresh content=\"0;url=%SERVER%\">refresh"_s << false << true << 0
      << false;
  QTest::newRow("meta refresh of the page itself")
      << u"<meta http-equiv=refresh content=0>refresh"_s << false << true << 0 << false;
  QTest::newRow("link click to the server")
      << fullPage(link.arg(u"%SERVER%"_s, QString())) << true << true << 1 << false;
  QTest::newRow("link click to file:")
      << fullPage(link.arg(u"%FILE%"_s, QString())) << true << true << 0 << false;
  QTest::newRow("link with a target, to the server")
      << fullPage(link.arg(u"%SERVER%"_s, u"target=_blank"_s)) << true << false << 1 << false;
  QTest::newRow("form post to the server")
      << fullPage(
             u"<form method=post action=%SERVER% style=height:100%><input type=submit "
             u"name=field value=send style=width:100%;height:100%></form>"_s)
      << true << true << 0 << false;
  QTest::newRow("form post to file:")
      << fullPage(
             u"<form method=post action=%FILE% style=height:100%><input type=submit "
             u"value=send style=width:100%;height:100%></form>"_s)
      << true << true << 0 << false;
  QTest::newRow("frame from the server")
      << u"frame<iframe src=%SERVER%></iframe>"_s << false << true << 0 << true;
}

// What each view did is counted three ways: requests at the server, the view's address and its
// loads, and what the desktop was asked to open.
void PreviewViewTest::followsNothingAway() {
  QFETCH(QString, page);
  QFETCH(bool, click);
  QFETCH(bool, plainViewGoes);
  QFETCH(int, browserOpens);
  QFETCH(bool, remoteContent);
  CountingServer server;
  QVERIFY(server.listening());
  DesktopOpener desktop;
  const QString serverUrl = server.url(u"/away"_s);
  page.replace(u"%SERVER%"_s, serverUrl)
      .replace(u"%FILE%"_s, QUrl::fromLocalFile(otherFile_).toString());
  QVERIFY(writeText(pageFile_, page));
  const QUrl pageUrl = QUrl::fromLocalFile(pageFile_);

  for (const bool preview : {false, true}) {
    const int requestsBefore = server.requests();
    std::unique_ptr<QWebEngineView> view;
    if (preview) {
      view = std::make_unique<PreviewView>(pageFile_);
    } else {
      view = std::make_unique<QWebEngineView>();
      view->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    }
    view->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls,
                                   remoteContent);
    if (!showLoaded(*view, pageFile_)) QSKIP("the web engine does not load pages here");
    // A refused navigation starts a load too, which ends in failure; only a page that loads
    // counts.
    QSignalSpy loads(view.get(), &QWebEngineView::loadFinished);
    const auto pagesLoaded = [&loads] {
      return std::count_if(loads.begin(), loads.end(),
                           [](const QList<QVariant>& load) { return load.first().toBool(); });
    };
    const QString text = window_test::pageContent(view.get(), false);
    if (click) clickMiddle(*view);
    const auto went = [&] {
      return server.requests() > requestsBefore || view->url() != pageUrl || pagesLoaded() > 0;
    };
    if (!preview) {
      if (plainViewGoes) QTRY_VERIFY_WITH_TIMEOUT(went(), 10000);
      QVERIFY(desktop.opened.isEmpty());
      continue;
    }
    QTest::qWait(1500);
    QVERIFY2(server.requests() == requestsBefore, qPrintable(server.log()));
    QCOMPARE(view->url(), pageUrl);
    QCOMPARE(pagesLoaded(), 0);
    QCOMPARE(window_test::pageContent(view.get(), false), text);
    QCOMPARE(desktop.opened.size(), browserOpens);
    for (const QUrl& opened : desktop.opened) QCOMPARE(opened, QUrl(serverUrl));
  }
}

// The window's loads of the page file go through, again and again, each showing the new page.
void PreviewViewTest::ownLoadsShowEachNewPage() {
  PreviewView view(pageFile_);
  QVERIFY(writeText(pageFile_, u"<body>first</body>"_s));
  if (!showLoaded(view, pageFile_)) QSKIP("the web engine does not load pages here");
  QTRY_COMPARE_WITH_TIMEOUT(window_test::pageContent(&view, false), u"first"_s, 20000);
  for (const QString& text : {u"second"_s, u"Тамрела"_s, u"second"_s}) {
    QVERIFY(writeText(pageFile_, u"<body>"_s + text + u"</body>"_s));
    view.load(QUrl::fromLocalFile(pageFile_));
    QTRY_COMPARE_WITH_TIMEOUT(window_test::pageContent(&view, false), text, 20000);
  }
  // Any other address, even typed in by the program, is not the preview's to show.
  view.load(QUrl::fromLocalFile(otherFile_));
  QTest::qWait(1000);
  QCOMPARE(window_test::pageContent(&view, false), u"second"_s);
  QCOMPARE(view.url(), QUrl::fromLocalFile(pageFile_));
}

void PreviewViewTest::viewIsSetUpForTheUsersText() {
  PreviewView view(pageFile_);
  QWebEngineSettings* settings = view.settings();
  QVERIFY(!settings->testAttribute(QWebEngineSettings::JavascriptEnabled));
  QVERIFY(!settings->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
  QVERIFY(!settings->testAttribute(QWebEngineSettings::NavigateOnDropEnabled));
  QCOMPARE(settings->defaultTextEncoding(), u"utf-8"_s);
  QVERIFY(!view.acceptDrops());

  // Without a declared encoding the page is read as UTF-8.
  QFile file(pageFile_);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(u"<body>Ёжик 🌫️</body>"_s.toUtf8());
  file.close();
  if (!showLoaded(view, pageFile_)) QSKIP("the web engine does not load pages here");
  QTRY_COMPARE_WITH_TIMEOUT(window_test::pageContent(&view, false), u"Ёжик 🌫️"_s, 20000);
}

// Copy (only with a selection) and Select all, under the web engine's own, translated, names;
// nothing that navigates, saves or shows the source.
void PreviewViewTest::contextMenuOnlyCopiesAndSelects() {
  QVERIFY(writeText(pageFile_, u"<body>preview text</body>"_s));
  PreviewView view(pageFile_);
  if (!showLoaded(view, pageFile_)) QSKIP("the web engine does not load pages here");
  const QStringList names{view.pageAction(QWebEnginePage::Copy)->text(),
                          view.pageAction(QWebEnginePage::SelectAll)->text()};

  std::unique_ptr<QMenu> menu(view.createPreviewMenu());
  QList<QAction*> actions = menu->actions();
  QCOMPARE(actions.size(), 2);
  QCOMPARE(QStringList({actions[0]->text(), actions[1]->text()}), names);
  QVERIFY(!actions[0]->isEnabled());
  QVERIFY(actions[1]->isEnabled());

  QApplication::clipboard()->setText(u"before"_s);
  actions[1]->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(view.hasSelection(), 10000);
  QCOMPARE(view.selectedText(), u"preview text"_s);
  menu.reset(view.createPreviewMenu());
  QVERIFY(menu->actions().at(0)->isEnabled());
  menu->actions().at(0)->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(QApplication::clipboard()->text(), u"preview text"_s, 10000);
}

// The right mouse button opens that menu and no other.
void PreviewViewTest::rightClickShowsTheRestrictedMenu() {
  QVERIFY(writeText(pageFile_, fullPage(u"<p>preview text</p>"_s)));
  PreviewView view(pageFile_);
  if (!showLoaded(view, pageFile_)) QSKIP("the web engine does not load pages here");
  clickMiddle(view, Qt::RightButton);
  QMenu* menu = nullptr;
  QTRY_VERIFY_WITH_TIMEOUT(
      (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr, 10000);
  QStringList shown;
  for (const QAction* action : menu->actions()) shown << action->text();
  QCOMPARE(shown, QStringList({view.pageAction(QWebEnginePage::Copy)->text(),
                               view.pageAction(QWebEnginePage::SelectAll)->text()}));
  menu->close();
}

void PreviewViewTest::windowShowsItsPageInAPreviewView() {
  window_test::ScopedHome home;
  auto window = window_test::openWindow();
  auto* view = window->findChild<PreviewView*>();
  if (view == nullptr) QSKIP("the web engine cannot start here");
  auto* page = qobject_cast<PreviewWebPage*>(view->page());
  QVERIFY(page != nullptr);
  QCOMPARE(page->previewUrl(), QUrl::fromLocalFile(home.previewFile()));
}

// A link at the page's name, as another user could leave in a shared cache folder: the window
// says at start-up that it cannot create the page, and writes nothing through the link.
void PreviewViewTest::windowRefusesALinkAtThePagesName() {
  window_test::ScopedHome home;
  QVERIFY(QDir().mkpath(home.cacheFolder()));
  const QString target = home.path() + u"/mine.txt"_s;
  QVERIFY(writeText(target, u"the user's own file"_s));
  QVERIFY(QFile::link(target, home.previewFile()));

  window_test::ShownBox atStart;
  window_test::expectErrorBox(atStart);
  auto window = window_test::openWindow();
  QCOMPARE(atStart.count, 1);
  QCOMPARE(atStart.text,
           u"Cannot create file "_s + home.previewFile() + u": Is a symbolic link."_s);
  QCOMPARE(window_test::fileBytes(target), QByteArray("the user's own file"));
  QCOMPARE(QFileInfo(home.previewFile()).symLinkTarget(), target);
}

// A cache folder kept elsewhere behind a link, as people keep ~/.cache on another disk: the window
// starts and transforms with no error box, and its pages are written in the folder linked to.
void PreviewViewTest::windowUsesACacheFolderReachedThroughALink() {
  window_test::ScopedHome home;
  const QString elsewhere = home.path() + u"/elsewhere"_s;
  QVERIFY(QDir().mkpath(elsewhere));
  QVERIFY(QFile::link(elsewhere, home.cacheFolder()));

  const QString page = elsewhere + u"/tamrela-test.htm"_s;
  window_test::ShownBox shown;
  QPointer<QTimer> watch = window_test::expectErrorBox(shown);
  auto window = window_test::openWindow();
  const QByteArray startPage = window_test::fileBytes(page);
  window_test::transform(*window, tamrela::Mode::TwoColor, u"Hello world"_s);
  delete watch;  // stops watching, so that no later test's box lands here
  QCOMPARE(shown.count, 0);
  QCOMPARE(startPage, window_test::kStartPage);
  QCOMPARE(window_test::fileBytes(page),
           window_test::markupPage("black", markupLine(*window)->text()));
  QVERIFY(QFileInfo(home.cacheFolder()).isSymLink());
}

WINDOW_TEST_MAIN(PreviewViewTest)
#include "preview_view_test.moc"
