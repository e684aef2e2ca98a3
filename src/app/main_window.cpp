#include "app/main_window.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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
#include "app/caption_group_box.h"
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

using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

// How long after a transform or a clear the window waits, idle, to give freed memory back.
constexpr int kMemoryReturnDelayMs = 1000;

// The places main_window.ui cannot hold, because the code makes these controls: the window's
// fixed size (the form is its client area), the preview, made only after the window's first
// paint, the scheme group, whose radio buttons come from a list, and the gradient pages' controls,
// one set per mode laid out by the mode's row below.
constexpr int kClientWidth = 348;
constexpr int kClientHeight = 376;
constexpr int kStatusBarHeight = 19;
constexpr QRect kPreviewPlace(38, 272, 307, 81);
constexpr QRect kSchemeGroupPlace(5, 0, 143, 65);

constexpr std::array kModes = {Mode::Spectrum, Mode::TwoColor, Mode::ThreeColor, Mode::FourColor};
constexpr std::array kGradientModes = {Mode::TwoColor, Mode::ThreeColor, Mode::FourColor};

// The start of each mode's object names: "twoColorPage", "twoColorStop1", "twoColorLimit1", ...
constexpr std::array<const char*, 4> kModeNames = {"spectrum", "twoColor", "threeColor",
                                                   "fourColor"};

// Where a gradient page's controls stand in its group box: the colour panels side by side from
// `firstPanel` every `panelStep` pixels, the limit boxes below them from `firstLimit` every
// `limitStep` pixels.
struct GradientPlaces {
  int firstPanel;
  int panelStep;
  int panelWidth;
  int firstLimit;
  int limitStep;
};
constexpr std::array<GradientPlaces, 4> kGradientPlaces = {{
    {},                    // the spectrum page has no gradient
    {24, 46, 43, 54, 0},   // two colours
    {16, 35, 35, 30, 40},  // three colours
    {7, 31, 30, 13, 37},   // four colours
}};
constexpr QRect kGradientGroupPlace(8, 0, 137, 94);
constexpr QRect kLimitLabelPlace(35, 45, 66, 13);
constexpr int kPanelTop = 16;
constexpr int kPanelHeight = 30;
constexpr int kLimitTop = 64;
constexpr QSize kLimitBoxSize(37, 24);

int modeIndex(Mode mode) {
  return static_cast<int>(mode);
}

QString controlName(Mode mode, const char* part, int number = 0) {
  const QString name = QString::fromLatin1(kModeNames.at(modeIndex(mode))) + QLatin1String(part);
  return number > 0 ? name + QString::number(number) : name;
}

// The captions of the mode tabs, which the gradient pages' group boxes repeat.
QString modeCaption(Mode mode) {
  return mode == Mode::Spectrum ? MainWindow::tr("Тамрела")
                                : MainWindow::tr("%1 цвета").arg(tamrela::StopCount(mode));
}

// The two stops of the two-colour gradient are its two ends; more stops are numbered.
QString stopCaption(Mode mode, int index) {
  if (mode == Mode::TwoColor)
    return index == 0 ? MainWindow::tr("Начало") : MainWindow::tr("Конец");
  return QString::number(index + 1);
}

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
      previewFile(previewFilePath()),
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

const QList<ColorPanel*>& MainWindow::stopPanels(Mode mode) const {
  return stopPanels_.at(modeIndex(mode));
}

const QList<ArrowSpinBox*>& MainWindow::limitBoxes(Mode mode) const {
  return limitBoxes_.at(modeIndex(mode));
}

QPushButton* MainWindow::exitButton() const {
  return ui_->exitButton;
}

QPlainTextEdit* MainWindow::snippetsBox() const {
  return ui_->snippetsBox;
}

QToolButton* MainWindow::appendSnippetButton() const {
  return ui_->appendSnippetButton;
}

QComboBox* MainWindow::faceBox() const {
  return ui_->faceBox;
}

ArrowSpinBox* MainWindow::sizeBox() const {
  return ui_->sizeBox;
}

QCheckBox* MainWindow::italicBox() const {
  return ui_->italicBox;
}

QCheckBox* MainWindow::boldBox() const {
  return ui_->boldBox;
}

ButtonTabWidget* MainWindow::modeTabs() const {
  return ui_->modeTabs;
}

QLineEdit* MainWindow::textLine() const {
  return ui_->textLine;
}

QLineEdit* MainWindow::markupLine() const {
  return ui_->markupLine;
}

QPushButton* MainWindow::clearButton() const {
  return ui_->clearButton;
}

QPushButton* MainWindow::transformButton() const {
  return ui_->transformButton;
}

QToolButton* MainWindow::pickBackgroundButton() const {
  return ui_->pickBackgroundButton;
}

QToolButton* MainWindow::showBackgroundButton() const {
  return ui_->showBackgroundButton;
}

// The fixed form comes from main_window.ui; what it cannot hold is added here: the faces the
// list offers, the glyphs, the faces of the memo and the transform button, and the mode pages.
void MainWindow::createStyleGroup() {
  fitToText(ui_->sizeLabel);
  ui_->appendSnippetButton->setIcon(snippetGlyph());
  connect(ui_->appendSnippetButton, &QToolButton::clicked, this, &MainWindow::appendSnippet);
  fitToCaption(ui_->italicBox);
  fitToCaption(ui_->boldBox);
  ui_->faceBox->addItems(kFontFaces);
  ui_->faceBox->setCurrentIndex(kFontFaces.indexOf(u"Times New Roman"_s));
  ui_->snippetsBox->setFont(layoutFont(u"Comic Sans MS"_s, 9));
  createModePages();
}

// One page per colouring mode, in the order of tamrela::Mode.
void MainWindow::createModePages() {
  auto* spectrumPage = new QWidget;
  spectrumPage->setObjectName(u"spectrumPage"_s);
  schemeGroup_ =
      placed(new RadioGroup(tr("Тамрела"),
                            {tr("Хаос"), tr("Тёмная"), tr("Норма"), tr("Светлая"), tr("Бледная")},
                            2, spectrumPage),
             u"schemeGroup"_s, kSchemeGroupPlace);
  schemeGroup_->setItemIndex(2);

  QWidget* twoColorPage = createGradientPage(Mode::TwoColor);
  QWidget* threeColorPage = createGradientPage(Mode::ThreeColor);
  QWidget* fourColorPage = createGradientPage(Mode::FourColor);
  const std::array pages = {spectrumPage, twoColorPage, threeColorPage, fourColorPage};
  for (const Mode mode : kModes)
    ui_->modeTabs->addTab(pages.at(modeIndex(mode)), modeCaption(mode));
  ui_->modeTabs->setCurrentIndex(modeIndex(Mode::FourColor));
}

// A gradient mode's page: a group box holding a colour panel for each stop, each starting in the
// mode's default colour, and below them a box for the limit of each transition between stops.
QWidget* MainWindow::createGradientPage(Mode mode) {
  const GradientPlaces& places = kGradientPlaces.at(modeIndex(mode));
  auto* page = new QWidget;
  page->setObjectName(controlName(mode, "Page"));
  if (const int shortest = tamrela::MinimumLength(mode); shortest > 1)
    page->setToolTip(tr("текст должен быть от %1 символов").arg(shortest));
  auto* group = placed(new CaptionGroupBox(modeCaption(mode), page), controlName(mode, "Group"),
                       kGradientGroupPlace);
  makeLabel(tr("Ограничение"), controlName(mode, "LimitLabel"), group, kLimitLabelPlace,
            layoutFont(u"MS Sans Serif"_s, 11));

  const std::vector<tamrela::ColorValue> stops = tamrela::DefaultStops(mode);
  for (int index = 0; index < tamrela::StopCount(mode); ++index) {
    auto* panel = placed(
        new ColorPanel(stopCaption(mode, index), stops.at(index), group),
        controlName(mode, "Stop", index + 1),
        {places.firstPanel + index * places.panelStep, kPanelTop, places.panelWidth, kPanelHeight});
    connect(panel, &ColorPanel::clicked, this, [this, panel] { pickStopColor(panel); });
    stopPanels_.at(modeIndex(mode)).append(panel);
  }
  const std::vector<int> limits = tamrela::DefaultLimits(mode);
  for (int index = 0; index < tamrela::LimitCount(mode); ++index) {
    auto* box = placed(new ArrowSpinBox(1, tamrela::MaxLimit(mode), limits.at(index), group),
                       controlName(mode, "Limit", index + 1),
                       {{places.firstLimit + index * places.limitStep, kLimitTop}, kLimitBoxSize});
    box->setToolTip(tr("Максимальное количество промежуточных цветов при переливе"));
    limitBoxes_.at(modeIndex(mode)).append(box);
  }
  return page;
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
      placed(new PreviewView(previewFile, centralWidget()), u"previewView"_s, kPreviewPlace);
  // The widget inside that takes the focus comes with the first page; until then the view itself
  // holds the preview's place in the tab order.
  previewView_->setFocusPolicy(Qt::StrongFocus);
  setTabOrders();
  previewView_->show();
  emit previewViewCreated(previewView_);
  if (pageSaved_) previewView_->load(QUrl::fromLocalFile(previewFile));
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
  for (int item = 0; item < schemeGroup_->count(); ++item) chain.append(schemeGroup_->item(item));
  for (const Mode mode : kGradientModes)
    for (ArrowSpinBox* box : limitBoxes(mode)) chain.append(box);
  chain.append({ui_->textLine, ui_->markupLine, ui_->clearButton, ui_->transformButton});
  if (previewView_ != nullptr) chain.append(previewView_);
  for (qsizetype index = 1; index < chain.size(); ++index)
    setTabOrder(chain.at(index - 1), chain.at(index));
}

// What the window does once it stands: the clock-seeded generator, unless one was given, and the
// first preview page, the background alone.
void MainWindow::showStartPage() {
  if (!random_) {
    random_ = std::make_unique<tamrela::SeededRandom>(tamrela::SeededRandom::ClockSeed());
  }
  runReportingErrors([this] {
    pageBackground = u"black"_s;
    previewPage.setBackgroundPage(pageBackground);
    saveAndShowPage();
  });
}

void MainWindow::setStatusText(const QString& text) {
  statusLabel_->setText(text);
}

tamrela::MarkupRequest MainWindow::readRequest() const {
  tamrela::MarkupRequest request;
  request.text = ui_->textLine->text().toStdString();
  request.mode = static_cast<Mode>(ui_->modeTabs->currentIndex());
  request.scheme = schemeGroup_->itemIndex();
  for (const ColorPanel* panel : stopPanels(request.mode)) request.stops.push_back(panel->color());
  for (const ArrowSpinBox* box : limitBoxes(request.mode)) request.limits.push_back(box->value());
  request.style = {ui_->sizeBox->value(), selectedFace().toStdString(), ui_->italicBox->isChecked(),
                   ui_->boldBox->isChecked()};
  request.resolveSystemColor = [colors = palette()](tamrela::ColorValue color) {
    return resolveColorValue(color, colors);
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

// The output line takes the focus with its whole text selected, ready to be copied. The selection
// is set rather than made with selectAll(), which lays the whole line out again: for long markup
// that doubled the time the line takes to show.
void MainWindow::showMarkup(const std::string& markup) {
  const QString text = QString::fromStdString(markup);
  ui_->markupLine->setText(text);
  ui_->markupLine->setFocus(Qt::OtherFocusReason);
  ui_->markupLine->setSelection(0, static_cast<int>(text.size()));
}

void MainWindow::saveAndShowPage() {
  previewPage.saveToFile(previewFile);
  pageSaved_ = true;
  if (previewView_ != nullptr) previewView_->load(QUrl::fromLocalFile(previewFile));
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
    const tamrela::MarkupRequest request = readRequest();
    try {
      showMarkup(lastTransform_.make(request, *random_));
      if (request.mode == Mode::ThreeColor || request.mode == Mode::FourColor) {
        ui_->markupLine->copy();
        setStatusText(tr("трансформация произведена успешно"));
      }
    } catch (const tamrela::TextTooShort& tooShort) {
      // The output line, and so the clipboard, keep what they had.
      setStatusText(tr("пожайлуста введите больше символов (>=%1)").arg(tooShort.minimum()));
      ui_->textLine->setFocus(Qt::OtherFocusReason);
      ui_->textLine
          ->selectAll();  // the edit selects its whole text when the focus comes back to it
    }
    previewPage.setMarkupPage(pageBackground, ui_->markupLine->text());
    saveAndShowPage();
  });
  memoryReturn_->start();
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
    if (const std::optional<QColor> color = colorDialog.run(this))
      pageBackground = QString::fromStdString(tamrela::ColorToHtmlCode(toColorValue(*color)));
  });
}

void MainWindow::showBackground() {
  runReportingErrors([this] {
    previewPage.setBackgroundPage(pageBackground);
    saveAndShowPage();
  });
}

void MainWindow::pickStopColor(ColorPanel* panel) {
  runReportingErrors([this, panel] {
    if (const std::optional<QColor> color = colorDialog.run(this))
      panel->setColor(toColorValue(*color));
  });
}
