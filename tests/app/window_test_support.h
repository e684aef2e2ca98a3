#pragma once

// Helpers of the window's test programs: a window opened with the test seed, typing and clicking
// as a user would, answering its dialogs, reading its preview and status bar, and fresh cache and
// configuration folders for every test function.

#include <functional>
#include <memory>
#include <optional>

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include "app/button_tab_widget.h"
#include "app/main_window.h"
#include "app/preview_view.h"
#include "file_test_support.h"
#include "markup/coloring/random_source.h"
#include "markup/markup.h"
#include "test_support.h"
#include "window_controls.h"

namespace window_test {

using namespace file_test;

// The seed every window under test draws its random numbers from, so the expected markup can be
// worked out with a generator of the same seed.
constexpr std::uint64_t kSeed = 20240601;

// Types text key by key, as a keyboard would; QTest::keyClicks knows only Latin-1 keys.
// A character outside the Basic Multilingual Plane comes as one key with both its surrogates.
inline void typeText(QWidget* widget, const QString& text) {
  for (qsizetype at = 0; at < text.size();) {
    const qsizetype units = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(at, units), Qt::NoModifier);
    at += units;
  }
}

// Replaces the whole text of a line edit as a user would: select all, then type.
inline void retypeText(QWidget* widget, const QString& text) {
  QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(widget, Qt::Key_Delete);
  } else {
    typeText(widget, text);
  }
}

// Runs `handle` on the next modal dialog of type Dialog, from inside that dialog's event loop.
// A dialog of another type, or none within the wait, is left alone. Deleting the returned timer
// stops the wait early.
template <typename Dialog>
QPointer<QTimer> whenDialogOpens(std::function<void(Dialog*)> handle) {
  auto* poll = new QTimer(qApp);
  auto remaining = std::make_shared<int>(2000);
  poll->setInterval(5);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, remaining, handle] {
    if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        dialog != nullptr && dialog->isVisible()) {
      poll->stop();
      poll->deleteLater();
      handle(dialog);
    } else if (--*remaining == 0) {
      poll->stop();
      poll->deleteLater();
    }
  });
  poll->start();
  return poll;
}

// What an error box showed.
struct ShownBox {
  int count = 0;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool windowVisible = false;  // whether a main window was on screen while the box was
};

// Records the next error box into `shown` and presses its OK button.
inline QPointer<QTimer> expectErrorBox(ShownBox& shown) {
  return whenDialogOpens<QMessageBox>([&shown](QMessageBox* box) {
    ++shown.count;
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<MainWindow*>(widget) != nullptr && widget->isVisible())
        shown.windowVisible = true;
    box->button(QMessageBox::Ok)->click();
  });
}

// The window makes its web view after its first paint: waits for it. Null when the window shows
// a note in the preview's place instead.
inline QWebEngineView* waitForPreviewView(MainWindow& form) {
  const bool ready = QTest::qWaitFor(
      [&form] {
        return previewView(form) != nullptr ||
               form.findChild<QLabel*>(QStringLiteral("previewUnavailable")) != nullptr;
      },
      20000);
  if (!ready) qWarning("the window made no preview view");
  return previewView(form);
}

// Makes the window under test with the test seed, shows it and waits until it is active and has
// its preview.
inline std::unique_ptr<MainWindow> openWindow() {
  auto form = std::make_unique<MainWindow>(std::make_unique<tamrela::SeededRandom>(kSeed));
  form->show();
  QApplication::setActiveWindow(form.get());
  if (!QTest::qWaitForWindowActive(form.get())) qWarning("the window did not become active");
  waitForPreviewView(*form);
  return form;
}

// The buttons that choose the mode.
inline ButtonTabBar* modeButtons(const MainWindow& form) {
  return qobject_cast<ButtonTabBar*>(modeTabs(form)->tabBar());
}

// Presses the button of a mode tab.
inline void chooseMode(MainWindow& form, tamrela::Mode mode) {
  ButtonTabBar* bar = modeButtons(form);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRect(static_cast<int>(mode)).center());
}

// Types the text into the input line and presses "Перевести".
inline void transform(MainWindow& form, tamrela::Mode mode, const QString& text) {
  chooseMode(form, mode);
  retypeText(textLine(form), text);
  QTest::mouseClick(transformButton(form), Qt::LeftButton);
}

// The request a fresh window makes for the text in the mode.
inline tamrela::MarkupRequest defaultRequest(tamrela::Mode mode, const QString& text) {
  return tamrela::testing::Request(mode, text.toStdString());
}

// The markup of a window's first transform of the request.
inline QString firstMarkup(const tamrela::MarkupRequest& request) {
  tamrela::SeededRandom random(kSeed);
  return QString::fromStdString(tamrela::MakeMarkup(request, random));
}

// The preview file's bytes at start-up, and after a transform that gave `markup`.
inline const QByteArray kStartPage = "<body bgcolor=black></body>\r\n";

inline QByteArray markupPage(const QByteArray& background, const QString& markup) {
  return "<body bgcolor=" + background + ">\r\n" + markup.toUtf8() + "\r\n</body>\r\n";
}

// Opens the window and waits for its start-up page; false when the web engine loads no page here.
inline bool openAndWaitForStartPage(std::unique_ptr<MainWindow>& form) {
  form = std::make_unique<MainWindow>(std::make_unique<tamrela::SeededRandom>(kSeed));
  auto loads = std::make_shared<std::optional<QSignalSpy>>();
  QObject::connect(
      form.get(), &MainWindow::previewViewCreated, form.get(),
      [loads](QWebEngineView* view) { loads->emplace(view, &QWebEngineView::loadFinished); });
  form->show();
  QApplication::setActiveWindow(form.get());
  if (!QTest::qWaitForWindowActive(form.get())) qWarning("the window did not become active");
  if (waitForPreviewView(*form) == nullptr || !*loads) return false;
  QSignalSpy& finished = **loads;
  return (!finished.isEmpty() || finished.wait(30000)) && finished.first().first().toBool();
}

// What the view's page holds, as text or as HTML, once the page has answered.
inline QString pageContent(QWebEngineView* view, bool html) {
  auto answer = std::make_shared<std::optional<QString>>();
  const auto receive = [answer](const QString& content) { *answer = content; };
  if (html) {
    view->page()->toHtml(receive);
  } else {
    view->page()->toPlainText(receive);
  }
  if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 5000))
    return QStringLiteral("<no answer>");
  return **answer;
}

// Whether the keyboard focus is in the control (or in a part of it, such as a spin box's text).
inline bool hasFocus(QWidget* control) {
  QWidget* focused = QApplication::focusWidget();
  return focused != nullptr && (focused == control || control->isAncestorOf(focused));
}

// A text of `length` characters mixing Cyrillic, Latin, digits and spaces.
inline QString longText(qsizetype length) {
  const QString pattern = QStringLiteral("Тамрела радует глаз, rainbow 2024! ");
  QString text;
  text.reserve(length);
  while (text.size() < length) text += pattern;
  text.truncate(length);
  return text;
}

// What the status bar says.
inline QString statusText(const MainWindow& form) {
  return form.statusBar()->findChild<QLabel*>(QStringLiteral("statusLabel"))->text();
}

inline QString clipboardText() {
  return QApplication::clipboard()->text();
}

// Points the user's cache and configuration at a fresh temporary folder for as long as it lives.
class ScopedHome {
 public:
  ScopedHome() : oldCache_(qgetenv("XDG_CACHE_HOME")), oldConfig_(qgetenv("XDG_CONFIG_HOME")) {
    qputenv("XDG_CACHE_HOME", cacheFolder().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (folder_.path() + QStringLiteral("/config")).toLocal8Bit());
  }
  ~ScopedHome() {
    qputenv("XDG_CACHE_HOME", oldCache_);
    qputenv("XDG_CONFIG_HOME", oldConfig_);
  }
  ScopedHome(const ScopedHome&) = delete;
  ScopedHome& operator=(const ScopedHome&) = delete;

  QString path() const { return folder_.path(); }
  // Not created beforehand: the window has to make it.
  QString cacheFolder() const { return folder_.path() + QStringLiteral("/cache"); }
  QString previewFile() const { return cacheFolder() + QStringLiteral("/tamrela-test.htm"); }
  void pointCacheAt(const QString& folder) { qputenv("XDG_CACHE_HOME", folder.toLocal8Bit()); }

 private:
  QTemporaryDir folder_;
  QByteArray oldCache_;
  QByteArray oldConfig_;
};

// A window test each of whose test functions runs with cache and configuration folders of its
// own; Qt Test calls init() before and cleanup() after every test function. A test that does more
// around each function declares its own init() and cleanup(), which call these.
class FreshHomeTest : public QObject {
  Q_OBJECT

 protected slots:
  void init() { home_ = std::make_unique<ScopedHome>(); }
  void cleanup() { home_.reset(); }

 protected:
  ScopedHome& home() { return *home_; }

 private:
  std::unique_ptr<ScopedHome> home_;
};

}  // namespace window_test

// A test program for the window: the preview is drawn as the program draws it (set before the
// application exists), and closing a window under test does not end the program.
#define WINDOW_TEST_MAIN(TestClass)                 \
  int main(int argc, char* argv[]) {                \
    drawPreviewInSoftware();                        \
    QApplication application(argc, argv);           \
    QApplication::setQuitOnLastWindowClosed(false); \
    TestClass test;                                 \
    return QTest::qExec(&test, argc, argv);         \
  }
