#pragma once

// The preview strip's web view and its page: they show the preview file and nothing else.

#include <QString>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

class QMenu;

// The page of the preview: it shows its one file and follows nothing away from it. The page is
// the user's text as markup, so a refresh, link or form in it must not reach other local files or
// the network; a followed link opens in the user's web browser instead.
class PreviewWebPage : public QWebEnginePage {
  Q_OBJECT

 public:
  explicit PreviewWebPage(const QUrl& previewUrl, QObject* parent = nullptr);

  const QUrl& previewUrl() const { return previewUrl_; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType type) override;

 private:
  QUrl previewUrl_;
};

// The preview strip: the page file `previewFile` without script, read as UTF-8, and a context
// menu that only copies and selects.
class PreviewView : public QWebEngineView {
  Q_OBJECT

 public:
  explicit PreviewView(const QString& previewFile, QWidget* parent = nullptr);

  // The menu the right mouse button opens: Copy (the selection) and Select all.
  QMenu* createPreviewMenu();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};

// Hands a followed web link to the user's web browser; other addresses (local files above all)
// are not opened. True when it was handed on.
bool openLinkInBrowser(const QUrl& url);

// Has the preview drawn in software, which keeps the window a plain one: drawn through OpenGL, the
// view needs its window made for OpenGL, either before the first frame (setting OpenGL up before
// anything shows) or when the view comes (Qt then destroys the shown window and maps a new one).
// The strip is 307x81 pixels; the engine draws it as fast without OpenGL. On X the program then
// sets up no OpenGL at all. Call before the application object is made.
void drawPreviewInSoftware();
