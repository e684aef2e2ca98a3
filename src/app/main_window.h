#pragma once

// The program's window class: its behaviour; the fixed form of its controls is laid out in
// main_window.ui.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QMainWindow>
#include <QString>

#include "app/color_dialog.h"
#include "app/last_transform.h"
#include "app/mode_pages.h"
#include "app/preview_page.h"
#include "markup/coloring/random_source.h"
#include "markup/markup.h"

class QLabel;
class QTimer;
class QWebEngineView;
namespace Ui {
class MainWindow;
}

// The program's one window: the text goes in at the input line, the chosen colouring mode and
// style turn it into markup in the output line, and the preview strip shows it as a page.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  // A window that draws its random numbers from `random` instead of a clock-seeded generator.
  explicit MainWindow(std::unique_ptr<tamrela::RandomSource> random, QWidget* parent = nullptr);
  ~MainWindow() override;

  // The file the preview page is saved to and the view shows.
  const QString& previewFile() const { return previewFile_; }
  // The lines of the preview page as last built, and the background the next page takes ("black"
  // or a colour code without "#").
  const PreviewPage& previewPage() const { return previewPage_; }
  const QString& pageBackground() const { return pageBackground_; }

 signals:
  // The preview's web view is made after the window's first paint; it then loads the page.
  void previewViewCreated(QWebEngineView* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void transform();
  void clearLines();
  void appendSnippet();
  void pickBackground();
  void showBackground();
  void pickStopColor(ColorPanel* panel);

 private:
  void createStyleGroup();
  void createModePages();
  void createTransformGroup();
  void createPreviewStrip(QWidget* client);
  void createPreviewView();
  void createStatusBar();
  void setTabOrders();
  void showDefaults();
  void showStartPage();

  // The controls of `mode`'s tab.

  const ModeControls& modeControls(tamrela::Mode mode) const;

  const ModeControls& currentMode() const;
  tamrela::MarkupRequest readRequest() const;
  QString selectedFace() const;
  std::optional<QString> colorText(const tamrela::MarkupRequest& request);
  void showMarkup(const QString& markup);
  void setStatusText(const QString& text);
  void saveAndShowPage();
  void runReportingErrors(const std::function<void()>& command);

  // The colour dialog the panels and the background command share.
  SharedColorDialog colorDialog_;
  PreviewPage previewPage_;
  QString pageBackground_;
  const QString previewFile_;
  std::unique_ptr<Ui::MainWindow> ui_;  // the fixed form and its controls, from main_window.ui
  std::vector<ModeControls> modes_;     // one row per mode tab, in the order the tabs stand
  QWebEngineView* previewView_ = nullptr;
  std::unique_ptr<tamrela::RandomSource> random_;
  LastTransform lastTransform_;
  bool pageSaved_ = false;  // the preview file holds a page the view can show
  QLabel* statusLabel_ = nullptr;
  // Gives the memory a transform or a clear freed back to the system once the window is idle.
  QTimer* memoryReturn_ = nullptr;
};
