#include "app/main_window.h"

#include <exception>
#include <optional>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineView>

#include "app/arrow_spin_box.h"
#include "app/button_tab_widget.h"
#include "app/color_panel.h"
#include "app/color_value.h"
#include "app/control_setup.h"
#include "app/copy_as_menu.h"
#include "app/error_box.h"
#include "app/glyphs.h"
#include "app/memory_use.h"
#include "app/preview_view.h"
#include "app/radio_group.h"
#include "app/steady_caret.h"
#include "app/web_engine_check.h"
#include "ui_main_window.h"
#include "widgets/text_line.h"

using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

// How long after a transform or a clear the window waits, idle, to give freed memory back.
constexpr int kMemoryReturnDelayMs = 1000;

// The places main_window.ui cannot hold, because the code makes these controls: the window's
// fixed size (the form is its client area) and the preview, made only after the window's first
// paint. The mode pages lay out their own controls.
constexpr int kClientWidth = 348;
constexpr int kClientHeight = 376;
constexpr int kStatusBarHeight = 19;
constexpr QRect kPreviewPlace(38, 272, 307, 81);

const QStringList kFontFaces = {
    u"Arial"_s,           u"Arial Black"_s, u"Comic Sans Ms"_s, u"Courier New"_s,
    u"Garamond"_s,        u"Helvetika"_s,   u"Impact"_s,        u"Lucida Sans"_s,
    u"Marlett"_s,         u"Symbol"_s,      u"System"_s,        u"Tahoma"_s,
    u"Times New Roman"_s, u"Verdana"_s,     u"Webdings"_s,      u"Wingdings"_s,
};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : MainWindow(nullptr, parent) {}

MainWindow::MainWindow(std::unique_ptr<tamrela::RandomSource> random, QWidget* parent)
    : QMainWindow(parent),
      previewFile_(previewFilePath()),
      ui_(std::make_unique<Ui::MainWindow>()),
      random_(std::move(random)) {
  setObjectName(u"mainWindow"_s);
  setWindowTitle(tr("Тамрела %1").arg(QStringLiteral(TAMRELA_VERSION)));
  setWindowIcon(applicationIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setFont(layoutFont(u"Comic Sans MS"_s, 11));
  SteadyCaretForLongLines::install();

  auto* client = new QWidget(this);
  setCentralWidget(client);
  ui_->setupUi(client);
  createStyleGroup();
  createTransformGroup();
  createPreviewStrip(client);
  createStatusBar();
  setTabOrders();
  showDefaults();

  memoryReturn_ = new QTimer(this);
  memoryReturn_->setSingleShot(true);
  memoryReturn_->setInterval(kMemoryReturnDelayMs);
  connect(memoryReturn_, &QTimer::timeout, this, &returnFreeMemory);

  setFixedSize(kClientWidth, kClientHeight);
  if (const QScreen* desktop = screen()) {
    move(desktop->availableGeometry().center() - rect().center());
  }
  ui_->sizeBox->setFocus();
  showStartPage();
}

MainWindow::~MainWindow() = default;

// The fixed form comes from main_window.ui; what it cannot hold is added here: the faces the
// list offers, the glyphs, the faces of the memo and the transform button, and the mode pages.
void MainWindow::createStyleGroup() {
  fitToText(ui_->sizeLabel);
  ui_->appendSnippetButton->setIcon(snippetGlyph());
  connect(ui_->appendSnippetButton, &QToolButton::clicked, this, &MainWindow::appendSnippet);
  fitToCaption(ui_->italicBox);
  fitToCaption(ui_->boldBox);
  ui_->faceBox->addItems(kFontFaces);
  ui_->sizeBox->setRange(tamrela::kSmallestFontSize, tamrela::kLargestFontSize);
  ui_->snippetsBox->setFont(layoutFont(u"Comic Sans MS"_s, 9));
  createModePages();
}

// One page per mode tab; a click on a colour stop picks its colour.
void MainWindow::createModePages() {
  modes_ = makeModePages();
  for (const ModeControls& mode : modes_) {
    ui_->modeTabs->addTab(mode.page, modeCaption(mode.mode));
    for (ColorPanel* panel : mode.stops)
      connect(panel, &ColorPanel::clicked, this, [this, panel] { pickStopColor(panel); });
  }
}

void MainWindow::createTransformGroup() {
  fitToText(ui_->markupLabel);
  uncapLength(ui_->textLine);
  uncapLength(ui_->markupLine);
  useMarkupLineMenu(ui_->markupLine, lastTransform_);

  ui_->clearButton->setIcon(eraseGlyph());
  pressWithEnter(ui_->clearButton);
  connect(ui_->clearButton, &QPushButton::clicked, this, &MainWindow::clearLines);

  ui_->transformButton->setIcon(transformGlyph());
  ui_->transformButton->setFont(layoutFont(u"Comic Sans MS"_s, 13));
  pressWithEnter(ui_->transformButton);
  connect(ui_->transformButton, &QPushButton::clicked, this, &MainWindow::transform);
}

// The exit button above the transform group, and the strip below it: the two background
// buttons and the preview.
void MainWindow::createPreviewStrip(QWidget* client) {
  pressWithEnter(ui_->exitButton);
  connect(ui_->exitButton, &QPushButton::clicked, this, &MainWindow::close);
  ui_->pickBackgroundButton->setIcon(backgroundGlyph());
  connect(ui_->pickBackgroundButton, &QToolButton::clicked, this, &MainWindow::pickBackground);
  ui_->showBackgroundButton->setIcon(pagePreviewGlyph());
  connect(ui_->showBackgroundButton, &QToolButton::clicked, this, &MainWindow::showBackground);

  if (const QString problem = webEngineStartProblem(); !problem.isEmpty()) {
    // Without the engine the window still transforms, copies and saves the page; only the view
    // is missing, and the note says so where it would be.
    qWarning("tamrela: no preview: %s", qPrintable(problem));
    auto* note = placed(new QLabel(tr("Просмотр недоступен: веб-движок не запускается"), client),
                        u"previewUnavailable"_s, kPreviewPlace);
    note->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setToolTip(problem);
    return;
  }
  // Making the view starts the web engine, which takes longer than all the rest of the window:
  // it is made once the window has been painted, so the window shows and answers at once.
  client->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Paint) {
    watched->removeEventFilter(this);
    QTimer::singleShot(0, this, &MainWindow::createPreviewView);
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::createPreviewView() {
  previewView_ =
      placed(new PreviewView(previewFile_, centralWidget()), u"previewView"_s, kPreviewPlace);
  // The widget inside that takes the focus comes with the first page; until then the view itself
  // holds the preview's place in the tab order.
  previewView_->setFocusPolicy(Qt::StrongFocus);
  setTabOrders();
  previewView_->show();
  emit previewViewCreated(previewView_);
  if (pageSaved_) previewView_->load(QUrl::fromLocalFile(previewFile_));
}

// One permanent label: a temporary message would vanish and take the status with it.
void MainWindow::createStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(u"statusBar"_s);
  bar->setSizeGripEnabled(false);
  bar->setFixedHeight(kStatusBarHeight);
  statusLabel_ = new QLabel(tr("Вас приветствует создатель Тамрелы"), bar);
  statusLabel_->setObjectName(u"statusLabel"_s);
  bar->addPermanentWidget(statusLabel_, 1);
}

// Tab walks the window as its groups are ordered: exit button, style group (with the controls of
// the visible mode page), transform group, preview.
void MainWindow::setTabOrders() {
  QList<QWidget*> chain = {ui_->exitButton, ui_->sizeBox,     ui_->italicBox, ui_->boldBox,
                           ui_->faceBox,    ui_->snippetsBox, ui_->modeTabs};
  for (const ModeControls& mode : modes_) {
    for (int item = 0; mode.schemes != nullptr && item < mode.schemes->count(); ++item)
      chain.append(mode.schemes->item(item));
    for (ArrowSpinBox* box : mode.limits) chain.append(box);
  }
  chain.append({ui_->textLine, ui_->markupLine, ui_->clearButton, ui_->transformButton});
  if (previewView_ != nullptr) chain.append(previewView_);
  for (qsizetype index = 1; index < chain.size(); ++index)
    setTabOrder(chain.at(index - 1), chain.at(index));
}

// A fresh window shows the engine's defaults: the style and scheme of a default request, each
// mode's default stops and limits, and the tab of the default mode.
void MainWindow::showDefaults() {
  const tamrela::MarkupRequest defaults;
  ui_->sizeBox->setValue(defaults.style.size);
  ui_->italicBox->setChecked(defaults.style.parts[tamrela::StylePart::Italic]);
  ui_->boldBox->setChecked(defaults.style.parts[tamrela::StylePart::Bold]);
  ui_->faceBox->setCurrentIndex(
      ui_->faceBox->findText(QString::fromStdString(defaults.style.face)));
  for (qsizetype tab = 0; tab < std::ssize(modes_); ++tab) {
    showModeDefaults(modes_.at(tab), defaults.scheme);
    if (modes_.at(tab).mode == defaults.mode) ui_->modeTabs->setCurrentIndex(static_cast<int>(tab));
  }
}

// What the window does once it stands: the clock-seeded generator, unless one was given, and the
// first preview page, the background alone.
void MainWindow::showStartPage() {
  if (!random_) {
    random_ = std::make_unique<tamrela::SeededRandom>(tamrela::SeededRandom::ClockSeed());
  }
  runReportingErrors([this] {
    pageBackground_ = u"black"_s;
    previewPage_.setBackgroundPage(pageBackground_);
    saveAndShowPage();
  });
}

void MainWindow::setStatusText(const QString& text) {
  statusLabel_->setText(text);
}

const ModeControls& MainWindow::modeControls(Mode mode) const {
  for (const ModeControls& each : modes_) {
    if (each.mode == mode) return each;
  }
  return currentMode();
}

const ModeControls& MainWindow::currentMode() const {
  return modes_.at(ui_->modeTabs->currentIndex());
}

tamrela::MarkupRequest MainWindow::readRequest() const {
  const ModeControls& mode = currentMode();
  tamrela::MarkupRequest request;
  request.text = ui_->textLine->text().toStdString();
  request.mode = mode.mode;
  request.scheme = modes_.front().schemes->itemIndex();
  for (const ColorPanel* panel : mode.stops) request.stops.push_back(panel->color());
  for (const ArrowSpinBox* box : mode.limits) request.limits.push_back(box->value());
  request.style = {ui_->sizeBox->value(), selectedFace().toStdString(), {}};
  request.style.parts.set(tamrela::StylePart::Italic, ui_->italicBox->isChecked());
  request.style.parts.set(tamrela::StylePart::Bold, ui_->boldBox->isChecked());
  request.resolveSystemColor = [colors = palette()](tamrela::SystemColor color) {
    return resolveSystemColor(color, colors);
  };
  return request;
}

// The face is the list entry the combo box's text names exactly; typed text that names none
// gives no face at all.
QString MainWindow::selectedFace() const {
  const int index = ui_->faceBox->findText(ui_->faceBox->currentText(),
                                           Qt::MatchFixedString | Qt::MatchCaseSensitive);
  return index >= 0 ? ui_->faceBox->itemText(index) : QString();
}

// The output line takes the focus with its whole text selected, ready to be copied.
void MainWindow::showMarkup(const QString& markup) {
  ui_->markupLine->setText(markup);
  ui_->markupLine->setFocus(Qt::OtherFocusReason);
  ui_->markupLine->setSelection(0, static_cast<int>(markup.size()));
}

void MainWindow::saveAndShowPage() {
  previewPage_.saveToFile(previewFile_);
  pageSaved_ = true;
  if (previewView_ != nullptr) previewView_->load(QUrl::fromLocalFile(previewFile_));
}

// A failing step ends its command and is reported once; what the command did before it stays.
void MainWindow::runReportingErrors(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    showErrorBox(this, QString::fromUtf8(error.what()));
  }
}

void MainWindow::transform() {
  if (ui_->textLine->text().isEmpty()) return;
  runReportingErrors([this] {
    const std::optional<QString> markup = colorText(readRequest());
    // A refused text leaves the output line as it was, and the page shows the line as it stands.
    previewPage_.setMarkupPage(pageBackground_, markup ? *markup : ui_->markupLine->text());
    saveAndShowPage();
  });
  memoryReturn_->start();
}

// The new markup in the output line (and in the three- and four-colour modes on the clipboard);
// none when the text is too short for the mode.
std::optional<QString> MainWindow::colorText(const tamrela::MarkupRequest& request) {
  try {
    const QString markup = QString::fromStdString(lastTransform_.make(request, *random_));
    showMarkup(markup);
    if (modeControls(request.mode).copiesMarkup) {
      ui_->markupLine->copy();
      setStatusText(tr("трансформация произведена успешно"));
    }
    return markup;
  } catch (const tamrela::TextTooShort& tooShort) {
    // The output line, and so the clipboard, keep what they had.
    setStatusText(tr("пожайлуста введите больше символов (>=%1)").arg(tooShort.minimum()));
    ui_->textLine->setFocus(Qt::OtherFocusReason);
    ui_->textLine->selectAll();  // the edit selects its whole text when the focus comes back to it
    return std::nullopt;
  }
}

void MainWindow::clearLines() {
  ui_->textLine->clear();
  ui_->markupLine->clear();
  ui_->textLine->setFocus(Qt::OtherFocusReason);
  memoryReturn_->start();
}

// The memo's selection joins the input line as it stands, its paragraph breaks as CR LF.
void MainWindow::appendSnippet() {
  QString selection = ui_->snippetsBox->textCursor().selectedText();
  selection.replace(QChar::ParagraphSeparator, u"\r\n"_s);
  selection.replace(QChar::LineSeparator, u"\r\n"_s);
  if (!selection.isEmpty()) ui_->textLine->setText(ui_->textLine->text() + selection);
}

// The new background shows from the next page on; the page on show is not rebuilt.
void MainWindow::pickBackground() {
  runReportingErrors([this] {
    if (const std::optional<QColor> color = colorDialog_.run(this))
      pageBackground_ = QString::fromStdString(tamrela::RgbToHtmlCode(toRgb(*color)));
  });
}

void MainWindow::showBackground() {
  runReportingErrors([this] {
    previewPage_.setBackgroundPage(pageBackground_);
    saveAndShowPage();
  });
}

void MainWindow::pickStopColor(ColorPanel* panel) {
  runReportingErrors([this, panel] {
    if (const std::optional<QColor> color = colorDialog_.run(this)) panel->setColor(toRgb(*color));
  });
}
