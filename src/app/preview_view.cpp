#include "app/preview_view.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMenu>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

using namespace Qt::StringLiterals;

bool openLinkInBrowser(const QUrl& url) {
  const QString scheme = url.scheme();
  if (scheme != u"http"_s && scheme != u"https"_s) return false;
  return QDesktopServices::openUrl(url);
}

namespace {

// Stands in for the window a link or form with a target would open: the address goes to the
// browser, and the page goes as soon as it has been asked for it.
class NewWindowCatcher : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (isMainFrame && type == NavigationTypeLinkClicked) openLinkInBrowser(url);
    deleteLater();
    return false;
  }
};

}  // namespace

PreviewWebPage::PreviewWebPage(const QUrl& previewUrl, QObject* parent)
    : QWebEnginePage(parent), previewUrl_(previewUrl) {}

bool PreviewWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                             bool isMainFrame) {
  // The window's own loads of the page file come as typed in, each time, the same file again
  // too; nothing in a page comes that way.
  if (isMainFrame && url == previewUrl_ && type == NavigationTypeTyped) return true;
  if (isMainFrame && type == NavigationTypeLinkClicked) openLinkInBrowser(url);
  return false;
}

QWebEnginePage* PreviewWebPage::createWindow(WebWindowType) {
  return new NewWindowCatcher(profile(), this);
}

PreviewView::PreviewView(const QString& previewFile, QWidget* parent) : QWebEngineView(parent) {
  setPage(new PreviewWebPage(QUrl::fromLocalFile(previewFile), this));
  QWebEngineSettings* preferences = settings();
  // The page is the user's own text as markup: nothing in it may run.
  preferences->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  preferences->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  preferences->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  preferences->setDefaultTextEncoding(u"utf-8"_s);
  setAcceptDrops(false);
}

QMenu* PreviewView::createPreviewMenu() {
  auto* menu = new QMenu(this);
  QAction* copy = menu->addAction(pageAction(QWebEnginePage::Copy)->text(), this,
                                  [this] { triggerPageAction(QWebEnginePage::Copy); });
  copy->setEnabled(hasSelection());
  menu->addAction(pageAction(QWebEnginePage::SelectAll)->text(), this,
                  [this] { triggerPageAction(QWebEnginePage::SelectAll); });
  return menu;
}

void PreviewView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createPreviewMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void drawPreviewInSoftware() {
  QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
  // The web engine's start-up hook makes an OpenGL context inside the application's constructor,
  // whether anything draws with it or not; on X that loads the OpenGL driver, which took half the
  // time to the first frame. With nothing drawn through OpenGL the X platform goes without it,
  // unless the user asked for an integration of their own.
  if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) qputenv("QT_XCB_GL_INTEGRATION", "none");
}
