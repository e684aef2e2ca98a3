#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QFont>
#include <QMainWindow>
#include <QString>

#include "app/color_dialog.h"
#include "app/preview_page.h"
#include "markup/markup.h"
#include "markup/random_source.h"

class ArrowSpinBox;
class ButtonTabWidget;
class ColorPanel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWebEngineView;
class RadioGroup;

// The program's one window: the text goes in at the input line, the chosen colouring mode and
// style turn it into markup in the output line, and the preview strip shows it as a page.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  // A window that draws its random numbers from `random` instead of a clock-seeded generator.
  explicit TForm1(std::unique_ptr<tamrela::RandomSource> random, QWidget* parent = nullptr);
  ~TForm1() override;

  QString statusText() const;

  // The controls, each also carrying its member's name as its object name.
  QToolButton* SpeedButton2;
  QToolButton* SpeedButton3;
  QPushButton* Button3;
  QGroupBox* GroupBox2;
  QLabel* Label9;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QGroupBox* GroupBox1;
  QLabel* Label1;
  QToolButton* SpeedButton1;
  ArrowSpinBox* SpinEdit1;
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox3;
  QComboBox* ComboBox1;
  QPlainTextEdit* Memo1;
  ButtonTabWidget* PageControl1;
  QWidget* TabSheet1;
  RadioGroup* RadioGroup2;
  QWidget* TabSheet2;
  QGroupBox* GroupBox4;
  QLabel* Label3;
  ColorPanel* Panel1;
  ColorPanel* Panel2;
  ArrowSpinBox* SpinEdit2;
  QWidget* TabSheet3;
  QGroupBox* GroupBox3;
  QLabel* Label2;
  ColorPanel* Panel3;
  ColorPanel* Panel4;
  ColorPanel* Panel5;
  ArrowSpinBox* SpinEdit3;
  ArrowSpinBox* SpinEdit4;
  QWidget* TabSheet4;
  QGroupBox* GroupBox5;
  QLabel* Label4;
  ColorPanel* Panel6;
  ColorPanel* Panel7;
  ColorPanel* Panel8;
  ColorPanel* Panel9;
  ArrowSpinBox* SpinEdit5;
  ArrowSpinBox* SpinEdit6;
  ArrowSpinBox* SpinEdit7;
  // Null when the web engine cannot start here; a note then stands in the preview's place.
  QWebEngineView* WebBrowser1 = nullptr;
  QStatusBar* StatusBar1;

  // The colour dialog the panels and the background command share, the lines of the preview page,
  // the page's background ("black" or a colour code without "#") and the file it is saved to.
  SharedColorDialog ColorDialog1;
  PreviewPage PageProducer1;
  QString PageBackground;
  const QString PreviewFile;

 public slots:
  void BitBtn2Click();
  void BitBtn1Click();
  void Button3Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  void Panel1Click();
  void Panel2Click();
  void Panel3Click();
  void Panel4Click();
  void Panel5Click();
  void Panel6Click();
  void Panel7Click();
  void Panel8Click();
  void Panel9Click();

 private:
  void createPreviewStrip(QWidget* client);
  void createTransformGroup(QWidget* client);
  void createStyleGroup(QWidget* client);
  void createModePages();
  void createStatusBar();
  void connectCommands();
  void setTabOrders();
  void FormCreate();

  ColorPanel* makePanel(const char* name, const QString& caption, tamrela::ColorValue color,
                        QWidget* parent, const QRect& place);
  ArrowSpinBox* makeLimitBox(const char* name, int maximum, int value, QWidget* parent,
                             const QRect& place);
  QLabel* makeLabel(const char* name, const QString& text, QWidget* parent, const QRect& place,
                    const std::optional<QFont>& font = std::nullopt);
  QToolButton* makeSpeedButton(const char* name, const QIcon& glyph, QWidget* parent,
                               const QRect& place);

  tamrela::MarkupRequest readRequest() const;
  QString selectedFace() const;
  void showMarkup(const std::string& markup);
  void setStatusText(const QString& text);
  void saveAndShowPage();
  void recolorPanel(ColorPanel* panel);
  void runReportingErrors(const std::function<void()>& command);

  std::unique_ptr<tamrela::RandomSource> random_;
  QLabel* statusLine_ = nullptr;
  QLabel* previewNote_ = nullptr;
};
