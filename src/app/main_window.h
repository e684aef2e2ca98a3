#pragma once

// The program's window class: its behaviour; the fixed form of its controls is laid out in
// main_window.ui.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include <QList>
#include <QMainWindow>
#include <QString>

#include "app/color_dialog.h"
#include "app/last_transform.h"
#include "app/preview_page.h"
#include "markup/markup.h"
#include "markup/random_source.h"

class ArrowSpinBox;
class ButtonTabWidget;
class ColorPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QWebEngineView;
class RadioGroup;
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

  // The colour stops and the limit boxes of a mode's page, in order; none for the spectrum.
  const QList<ColorPanel*>& stopPanels(tamrela::Mode mode) const;
  const QList<ArrowSpinBox*>& limitBoxes(tamrela::Mode mode) const;

  // The controls the tests and the screenshot tool drive as a user would; each has its
  // accessor's name as its object name.
  QPushButton* exitButton() const;
  QPlainTextEdit* snippetsBox() const;
  QToolButton* appendSnippetButton() const;
  QComboBox* faceBox() const;
  ArrowSpinBox* sizeBox() const;
  QCheckBox* italicBox() const;
  QCheckBox* boldBox() const;
  ButtonTabWidget* modeTabs() const;
  QLineEdit* textLine() const;
  QLineEdit* markupLine() const;
  QPushButton* clearButton() const;
  QPushButton* transformButton() const;
  QToolButton* pickBackgroundButton() const;
  QToolButton* showBackgroundButton() const;
  RadioGroup* schemeGroup() const { return schemeGroup_; }
  // Null until the window's first paint, and when the web engine cannot start here; a note then
  // stands in the preview's place.
  QWebEngineView* previewView() const { return previewView_; }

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
  QWidget* createGradientPage(tamrela::Mode mode);
  void createTransformGroup();
  void createPreviewStrip(QWidget* client);
  void createPreviewView();
  void createStatusBar();
  void setTabOrders();
  void showStartPage();

  tamrela::MarkupRequest readRequest() const;
  QString selectedFace() const;
  void showMarkup(const std::string& markup);
  void setStatusText(const QString& text);
  void saveAndShowPage();
  void runReportingErrors(const std::function<void()>& command);

 public:
  // The colour dialog the panels and the background command share, the lines of the preview page,
  // the page's background ("black" or a colour code without "#") and the file it is saved to.
  SharedColorDialog colorDialog;
  PreviewPage previewPage;
  QString pageBackground;
  const QString previewFile;

 private:
  std::unique_ptr<Ui::MainWindow> ui_;  // the fixed form and its controls, from main_window.ui
  RadioGroup* schemeGroup_ = nullptr;
  QWebEngineView* previewView_ = nullptr;
  std::unique_ptr<tamrela::RandomSource> random_;
  LastTransform lastTransform_;
  bool pageSaved_ = false;  // the preview file holds a page the view can show
  std::array<QList<ColorPanel*>, 4> stopPanels_;
  std::array<QList<ArrowSpinBox*>, 4> limitBoxes_;
  QLabel* statusLabel_ = nullptr;
  // Gives the memory a transform or a clear freed back to the system once the window is idle.
  QTimer* memoryReturn_ = nullptr;
};
