/*
 * Builds a fixed-size window that turns a typed line into coloured HTML markup, and runs the
 * commands behind its buttons. On a transform, readRequest gathers the controls into one request,
 * MakeMarkup produces the markup, showMarkup puts it in Edit2, and PageProducer1 writes a page
 * around it to PreviewFile for WebBrowser1 to load. PageBackground is shared by the background and
 * transform commands and takes effect when a page is next built. The constructor must create the
 * widgets before it connects them and orders their tabs, and it runs FormCreate last, because that
 * writes and shows the first page.
 */
#include "app/Unit1.h"

#include <algorithm>
#include <exception>
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextCursor>
#include <QToolButton>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/arrow_spin_box.h"
#include "app/button_tab_widget.h"
#include "app/caption_group_box.h"
#include "app/color_panel.h"
#include "app/color_value.h"
#include "app/error_box.h"
#include "app/glyphs.h"
#include "app/preview_view.h"
#include "app/radio_group.h"
#include "app/web_engine_check.h"

using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

// The height includes the status bar: 376 - 19 leaves 357 pixels for the client area, whose lowest
// control, the preview, ends at 272 + 81 = 353.
constexpr int kClientWidth = 348;
constexpr int kClientHeight = 376;
constexpr int kStatusBarHeight = 19;

// The window's captions are laid out for a comic-style face at 11 pixels; where it is missing, a
// condensed sans keeps every caption inside its control.
QFont designFont(const QString& face, int pixelSize) {
  QFont font;
  if (QFontDatabase::hasFamily(face)) {
    font.setFamily(face);
  } else if (QFontDatabase::hasFamily(u"DejaVu Sans Condensed"_s)) {
    font.setFamily(u"DejaVu Sans Condensed"_s);
  } else {
    // With neither family installed, the application's default family stays and only a narrower
    // cut of it is asked for.
    font.setStretch(QFont::SemiCondensed);
  }
  // Pixels rather than points, because the controls sit at fixed pixel coordinates and a size that
  // followed the screen's resolution would outgrow them.
  font.setPixelSize(pixelSize);
  return font;
}

// selectedFace hands an entry on exactly as it is spelt here, so changing an entry also changes
// the face name that goes into the markup request.
const QStringList kFontFaces = {
    u"Arial"_s,           u"Arial Black"_s, u"Comic Sans Ms"_s, u"Courier New"_s,
    u"Garamond"_s,        u"Helvetika"_s,   u"Impact"_s,        u"Lucida Sans"_s,
    u"Marlett"_s,         u"Symbol"_s,      u"System"_s,        u"Tahoma"_s,
    u"Times New Roman"_s, u"Verdana"_s,     u"Webdings"_s,      u"Wingdings"_s,
};

const QString kLimitHint = u"Максимальное количество промежуточных цветов при переливе"_s;

// Check boxes, like labels, take the width their caption needs when the face runs wider than
// the design's.
void widenToCaption(QCheckBox* box) {
  // initFrom copies the state every widget has, such as its rectangle and direction, but not the
  // caption, which is set separately. The box must already have its geometry, since the style
  // works out the room beside the indicator from that rectangle.
  QStyleOptionButton option;
  option.initFrom(box);
  option.text = box->text();
  const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  // Two spare pixels are added to the caption. With 45 pixels of text and 40 of room, 45 + 2 - 40
  // = 7, so a box 61 wide becomes 68; a zero or negative result leaves the width alone, so a box
  // never shrinks.
  const int missing = box->fontMetrics().horizontalAdvance(box->text()) + 2 - room.width();
  if (missing > 0) box->resize(box->width() + missing, box->height());
}

// Returns the widget in its own type, so one expression can create, name, position and store it.
// The rectangle is relative to the widget's parent, which also owns it; the pointer must not be
// null.
template <typename Widget>
Widget* placed(Widget* widget, const char* name, const QRect& place) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(place);
  return widget;
}

}  // namespace

// Passes no generator, which makes FormCreate supply one.
TForm1::TForm1(QWidget* parent) : TForm1(nullptr, parent) {}

// Takes over the caller's generator; null is allowed. PreviewFile is set in the initializer list
// because createPreviewStrip already passes it to the view.
TForm1::TForm1(std::unique_ptr<tamrela::RandomSource> random, QWidget* parent)
    : QMainWindow(parent), PreviewFile(previewFilePath()), random_(std::move(random)) {
  setObjectName(u"Form1"_s);
  setWindowTitle(u"Тамрела 4.1"_s);
  setWindowIcon(applicationIcon());
  // CustomizeWindowHint switches off the default title bar hints, so just those named here apply.
  // Maximize is left out, in keeping with the fixed size.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Set before any child exists, so that children inherit it and makeLabel and widenToCaption
  // measure captions in the face that will be drawn.
  setFont(designFont(u"Comic Sans MS"_s, 11));

  auto* client = new QWidget(this);
  client->setObjectName(u"ClientArea"_s);
  setCentralWidget(client);
  createPreviewStrip(client);
  createTransformGroup(client);
  createStyleGroup(client);
  createStatusBar();
  connectCommands();
  setTabOrders();

  setFixedSize(kClientWidth, kClientHeight);
  // Must follow setFixedSize, since rect() supplies the half size. On a free area of 1920 by 1040
  // at the origin the centres are (959, 519) and (173, 187), so the window moves to (786, 332).
  // With no screen the position is left to the window system.
  if (const QScreen* desktop = screen()) {
    move(desktop->availableGeometry().center() - rect().center());
  }
  SpinEdit1->setFocus();
  FormCreate();
}

TForm1::~TForm1() = default;

// The strip below the transform group: the two background buttons and the preview.
void TForm1::createPreviewStrip(QWidget* client) {
  SpeedButton2 = makeSpeedButton("SpeedButton2", backgroundGlyph(), client, {8, 272, 23, 22});
  SpeedButton3 = makeSpeedButton("SpeedButton3", pagePreviewGlyph(), client, {8, 296, 23, 22});

  Button3 = placed(new QPushButton(u"Выход"_s, client), "Button3", {14, 181, 322, 17});
  Button3->setToolTip(u"Закрыть..."_s);

  const QRect previewPlace(38, 272, 307, 81);
  // An empty string means the engine can start. Otherwise the function returns before WebBrowser1
  // is created, so later code has to check that pointer for null, as setTabOrders and
  // saveAndShowPage do.
  if (const QString problem = webEngineStartProblem(); !problem.isEmpty()) {
    // Without the engine the window still transforms, copies and saves the page; only the view
    // is missing, and the note says so where it would be.
    qWarning("tamrela: no preview: %s", qPrintable(problem));
    previewNote_ = placed(new QLabel(u"Просмотр недоступен: веб-движок не запускается"_s, client),
                          "PreviewUnavailable", previewPlace);
    previewNote_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    previewNote_->setAlignment(Qt::AlignCenter);
    previewNote_->setWordWrap(true);
    // The note itself stays short enough for the preview's place; the actual cause is shown on
    // hovering and also goes to the log.
    previewNote_->setToolTip(problem);
    return;
  }
  WebBrowser1 = placed(new PreviewView(PreviewFile, client), "WebBrowser1", previewPlace);
  // The page is the user's own text as markup: nothing in it may run.
  WebBrowser1->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  // A page that declares no encoding of its own is decoded as UTF-8, so non-ASCII text in such a
  // file has to be written that way.
  WebBrowser1->settings()->setDefaultTextEncoding(u"utf-8"_s);
  // The widget inside that takes the focus comes with the first page; until then the view itself
  // holds the preview's place in the tab order.
  WebBrowser1->setFocusPolicy(Qt::StrongFocus);
}

void TForm1::createTransformGroup(QWidget* client) {
  GroupBox2 =
      placed(new CaptionGroupBox(u"Трансформация"_s, client), "GroupBox2", {6, 200, 338, 70});
  // The label's place ends at 190 and Edit2 starts at 192, so there are two pixels to grow into
  // before a wider caption runs under the edit.
  Label9 = makeLabel("Label9", u"HTML код..."_s, GroupBox2, {128, 43, 62, 15});

  Edit1 = placed(new QLineEdit(GroupBox2), "Edit1", {80, 16, 249, 23});
  Edit2 = placed(new QLineEdit(GroupBox2), "Edit2", {192, 40, 137, 23});
  // Markup is far longer than the text it colours; the default cap would cut it off.
  Edit1->setMaxLength(std::numeric_limits<int>::max());
  // QLineEdit stops at 32767 characters by default and setText cuts the rest silently.
  // BitBtn2Click reads the markup back from this edit to build the page, so a cut here would reach
  // the saved file too.
  Edit2->setMaxLength(std::numeric_limits<int>::max());

  BitBtn1 =
      placed(new QPushButton(eraseGlyph(), u"Новый"_s, GroupBox2), "BitBtn1", {8, 16, 65, 20});
  BitBtn1->setToolTip(u"Стереть"_s);
  BitBtn1->setIconSize({14, 14});

  BitBtn2 = placed(new QPushButton(transformGlyph(), u"Перевести"_s, GroupBox2), "BitBtn2",
                   {8, 40, 115, 25});
  BitBtn2->setFont(designFont(u"Comic Sans MS"_s, 13));
  BitBtn2->setToolTip(u"Трансформированный текст заносится сразу в буфер обмена"_s);
}

void TForm1::createStyleGroup(QWidget* client) {
  GroupBox1 = placed(new CaptionGroupBox(u"Вид тамрелы"_s, client), "GroupBox1", {4, 3, 339, 174});
  Label1 = makeLabel("Label1", u"Размер"_s, GroupBox1, {222, 117, 37, 15});

  SpeedButton1 = makeSpeedButton("SpeedButton1", snippetGlyph(), GroupBox1, {293, 93, 33, 22});
  SpeedButton1->setToolTip(u"Занести выделенный в окошке текст в строку ниже"_s);

  SpinEdit1 = placed(new ArrowSpinBox(1, 7, 4, GroupBox1), "SpinEdit1", {230, 132, 34, 24});

  CheckBox1 = placed(new QCheckBox(u"Курсив"_s, GroupBox1), "CheckBox1", {270, 120, 61, 17});
  CheckBox3 = placed(new QCheckBox(u"Жирный"_s, GroupBox1), "CheckBox3", {270, 136, 63, 17});
  CheckBox3->setChecked(true);
  // Called once caption and geometry are both set. CheckBox3 ends at 270 + 63 = 333 in a group 339
  // wide, so growth beyond 6 pixels would be clipped by the group's edge.
  widenToCaption(CheckBox1);
  widenToCaption(CheckBox3);

  ComboBox1 = placed(new QComboBox(GroupBox1), "ComboBox1", {168, 93, 121, 23});
  ComboBox1->setEditable(true);
  // Text typed into the box never becomes a list entry, so the list stays equal to kFontFaces,
  // which selectedFace relies on.
  ComboBox1->setInsertPolicy(QComboBox::NoInsert);
  ComboBox1->addItems(kFontFaces);
  ComboBox1->setCurrentIndex(kFontFaces.indexOf(u"Times New Roman"_s));

  Memo1 = placed(new QPlainTextEdit(GroupBox1), "Memo1", {168, 14, 161, 75});
  Memo1->setFont(designFont(u"Comic Sans MS"_s, 9));
  // Tab leaves the memo instead of typing a tab character; otherwise the chain built in
  // setTabOrders would stop here.
  Memo1->setTabChangesFocus(true);
  Memo1->setToolTip(u"Здесь можно оставить \"заготовки\" для быстрого заноса на трансформацию"_s);
  Memo1->setPlainText(u"Привет всем!\nС днём рождения!\nТамрела радует глаз"_s);

  // Has to exist before createModePages, which adds its pages to it.
  PageControl1 = placed(new ButtonTabWidget(GroupBox1), "PageControl1", {8, 16, 161, 153});
  createModePages();
}

// One page per colouring mode, in the order of tamrela::Mode.
void TForm1::createModePages() {
  const QFont labelFont = designFont(u"MS Sans Serif"_s, 11);

  // The four pages start without a parent and are handed to PageControl1 by the addTab calls at
  // the end, once their contents are in place.
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(u"TabSheet1"_s);
  RadioGroup2 = placed(
      new RadioGroup(u"Тамрела"_s, {u"Хаос"_s, u"Тёмная"_s, u"Норма"_s, u"Светлая"_s, u"Бледная"_s},
                     2, TabSheet1),
      "RadioGroup2", {5, 0, 143, 65});
  // Index 2 is the middle caption, "Норма". The index goes into the request as its scheme, so
  // reordering the captions changes which scheme each one selects.
  RadioGroup2->setItemIndex(2);

  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(u"TabSheet2"_s);
  // The panels start from the generator's own defaults. at() throws if the list is shorter than
  // the row of panels, which ends construction instead of showing a wrong colour.
  const std::vector<tamrela::ColorValue> two = tamrela::DefaultStops(Mode::TwoColor);
  GroupBox4 = placed(new CaptionGroupBox(u"2 цвета"_s, TabSheet2), "GroupBox4", {8, 0, 137, 94});
  Label3 = makeLabel("Label3", u"Ограничение"_s, GroupBox4, {35, 45, 66, 13}, labelFont);
  Panel1 = makePanel("Panel1", u"Начало"_s, two.at(0), GroupBox4, {24, 16, 43, 30});
  Panel2 = makePanel("Panel2", u"Конец"_s, two.at(1), GroupBox4, {70, 16, 43, 30});
  // Unlike the other limit boxes, this one is a child of the page, not of the group: x = 62 on the
  // page is 54 inside GroupBox4, which starts at 8. It is created after the group and so is
  // stacked above it.
  SpinEdit2 =
      makeLimitBox("SpinEdit2", tamrela::MaxLimit(Mode::TwoColor),
                   tamrela::DefaultLimits(Mode::TwoColor).at(0), TabSheet2, {62, 64, 37, 24});

  TabSheet3 = new QWidget;
  TabSheet3->setObjectName(u"TabSheet3"_s);
  // The number in this hint is fixed text, whereas the one in the status line comes from
  // TextTooShort::minimum(); a change of the minimum has to be repeated here.
  TabSheet3->setToolTip(u"текст должен быть от 6 символов"_s);
  const std::vector<tamrela::ColorValue> three = tamrela::DefaultStops(Mode::ThreeColor);
  // There is one limit fewer than there are stops: two colours have one limit, three have two and
  // four have three.
  const std::vector<int> threeLimits = tamrela::DefaultLimits(Mode::ThreeColor);
  const int threeMax = tamrela::MaxLimit(Mode::ThreeColor);
  GroupBox3 = placed(new CaptionGroupBox(u"3 цвета"_s, TabSheet3), "GroupBox3", {8, 0, 137, 94});
  Label2 = makeLabel("Label2", u"Ограничение"_s, GroupBox3, {35, 45, 66, 13}, labelFont);
  Panel3 = makePanel("Panel3", u"1"_s, three.at(0), GroupBox3, {16, 16, 35, 30});
  Panel4 = makePanel("Panel4", u"2"_s, three.at(1), GroupBox3, {51, 16, 35, 30});
  Panel5 = makePanel("Panel5", u"3"_s, three.at(2), GroupBox3, {86, 16, 35, 30});
  SpinEdit3 = makeLimitBox("SpinEdit3", threeMax, threeLimits.at(0), GroupBox3, {30, 64, 37, 24});
  SpinEdit4 = makeLimitBox("SpinEdit4", threeMax, threeLimits.at(1), GroupBox3, {70, 64, 37, 24});

  TabSheet4 = new QWidget;
  TabSheet4->setObjectName(u"TabSheet4"_s);
  TabSheet4->setToolTip(u"текст должен быть от 9 символов"_s);
  const std::vector<tamrela::ColorValue> four = tamrela::DefaultStops(Mode::FourColor);
  const std::vector<int> fourLimits = tamrela::DefaultLimits(Mode::FourColor);
  const int fourMax = tamrela::MaxLimit(Mode::FourColor);
  GroupBox5 = placed(new CaptionGroupBox(u"4 цвета"_s, TabSheet4), "GroupBox5", {8, 0, 137, 94});
  Label4 = makeLabel("Label4", u"Ограничение"_s, GroupBox5, {35, 45, 66, 13}, labelFont);
  // The four panels are 30 wide at a step of 31, which leaves one pixel between them: 4 * 30 + 3 =
  // 123, centred in the 137 of the group with 7 on either side.
  Panel6 = makePanel("Panel6", u"1"_s, four.at(0), GroupBox5, {7, 16, 30, 30});
  Panel7 = makePanel("Panel7", u"2"_s, four.at(1), GroupBox5, {38, 16, 30, 30});
  Panel8 = makePanel("Panel8", u"3"_s, four.at(2), GroupBox5, {69, 16, 30, 30});
  Panel9 = makePanel("Panel9", u"4"_s, four.at(3), GroupBox5, {100, 16, 30, 30});
  SpinEdit5 = makeLimitBox("SpinEdit5", fourMax, fourLimits.at(0), GroupBox5, {13, 64, 37, 24});
  SpinEdit6 = makeLimitBox("SpinEdit6", fourMax, fourLimits.at(1), GroupBox5, {50, 64, 37, 24});
  SpinEdit7 = makeLimitBox("SpinEdit7", fourMax, fourLimits.at(2), GroupBox5, {87, 64, 37, 24});

  // readRequest casts the current tab index straight to Mode, so adding, removing or reordering a
  // tab must go together with the same change in the enumeration.
  PageControl1->addTab(TabSheet1, u"Тамрела"_s);
  PageControl1->addTab(TabSheet2, u"2 цвета"_s);
  PageControl1->addTab(TabSheet3, u"3 цвета"_s);
  PageControl1->addTab(TabSheet4, u"4 цвета"_s);
  PageControl1->setCurrentIndex(static_cast<int>(Mode::FourColor));
}

// One permanent line: a temporary message would vanish and take the status with it.
void TForm1::createStatusBar() {
  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(u"StatusBar1"_s);
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setFixedHeight(kStatusBarHeight);
  statusLine_ = new QLabel(u"Вас приветствует создатель Тамрелы"_s, StatusBar1);
  statusLine_->setObjectName(u"StatusText"_s);
  // The stretch of 1 lets the label fill the bar, so its text starts at the left and not in the
  // corner where permanent widgets normally sit.
  StatusBar1->addPermanentWidget(statusLine_, 1);
  setStatusBar(StatusBar1);
}

// Every sender must exist by now: connecting a null pointer only logs a warning and leaves that
// button dead. The preview has no connection here, so it may be missing.
void TForm1::connectCommands() {
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
  connect(SpeedButton3, &QToolButton::clicked, this, &TForm1::SpeedButton3Click);
  connect(Panel1, &ColorPanel::clicked, this, &TForm1::Panel1Click);
  connect(Panel2, &ColorPanel::clicked, this, &TForm1::Panel2Click);
  connect(Panel3, &ColorPanel::clicked, this, &TForm1::Panel3Click);
  connect(Panel4, &ColorPanel::clicked, this, &TForm1::Panel4Click);
  connect(Panel5, &ColorPanel::clicked, this, &TForm1::Panel5Click);
  connect(Panel6, &ColorPanel::clicked, this, &TForm1::Panel6Click);
  connect(Panel7, &ColorPanel::clicked, this, &TForm1::Panel7Click);
  connect(Panel8, &ColorPanel::clicked, this, &TForm1::Panel8Click);
  connect(Panel9, &ColorPanel::clicked, this, &TForm1::Panel9Click);
}

// Tab walks the window as its groups are ordered: exit button, style group (with the controls of
// the visible mode page), transform group, preview.
void TForm1::setTabOrders() {
  // Controls on hidden mode pages are listed as well, since Qt skips invisible widgets when Tab is
  // pressed. The speed buttons are absent because makeSpeedButton gives them no focus.
  const QList<QWidget*> chain = {
      Button3,
      SpinEdit1,
      CheckBox1,
      CheckBox3,
      ComboBox1,
      Memo1,
      PageControl1,
      RadioGroup2->item(0),
      RadioGroup2->item(1),
      RadioGroup2->item(2),
      RadioGroup2->item(3),
      RadioGroup2->item(4),
      SpinEdit2,
      SpinEdit3,
      SpinEdit4,
      SpinEdit5,
      SpinEdit6,
      SpinEdit7,
      Edit1,
      Edit2,
      BitBtn1,
      BitBtn2,
  };
  // Each call places the second widget right after the first, so the pairs have to be linked from
  // front to back; the 22 entries give 21 calls.
  for (qsizetype index = 1; index < chain.size(); ++index)
    setTabOrder(chain.at(index - 1), chain.at(index));
  if (WebBrowser1 != nullptr) setTabOrder(BitBtn2, WebBrowser1);
}

// Ends the constructor: BitBtn2Click dereferences random_ without a check, so a generator has to
// be in place before the user can press anything.
void TForm1::FormCreate() {
  if (!random_) {
    random_ = std::make_unique<tamrela::SeededRandom>(tamrela::SeededRandom::ClockSeed());
  }
  runReportingErrors([this] {
    // This colour holds until SpeedButton2Click replaces it with a colour code; both forms are
    // passed to PageProducer1 in the same way.
    PageBackground = u"black"_s;
    PageProducer1.setBackgroundPage(PageBackground);
    saveAndShowPage();
  });
}

ColorPanel* TForm1::makePanel(const char* name, const QString& caption, tamrela::ColorValue color,
                              QWidget* parent, const QRect& place) {
  return placed(new ColorPanel(caption, color, parent), name, place);
}

ArrowSpinBox* TForm1::makeLimitBox(const char* name, int maximum, int value, QWidget* parent,
                                   const QRect& place) {
  auto* box = placed(new ArrowSpinBox(1, maximum, value, parent), name, place);
  box->setToolTip(kLimitHint);
  return box;
}

// Labels grow to fit their text, so a wider face never cuts a caption short.
QLabel* TForm1::makeLabel(const char* name, const QString& text, QWidget* parent,
                          const QRect& place, const std::optional<QFont>& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  if (font) label->setFont(*font);
  // Measured after the font is set, or the hint would be for the inherited face. For a place of 66
  // by 13 and a hint of 72 by 12, the label becomes 72 by 13, as width and height grow separately.
  const QSize needed = label->sizeHint();
  label->setGeometry(place.x(), place.y(), std::max(place.width(), needed.width()),
                     std::max(place.height(), needed.height()));
  return label;
}

QToolButton* TForm1::makeSpeedButton(const char* name, const QIcon& glyph, QWidget* parent,
                                     const QRect& place) {
  auto* button = placed(new QToolButton(parent), name, place);
  button->setIcon(glyph);
  button->setIconSize({16, 16});
  // A click leaves the focus where the user was working, and Tab passes the button by.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QString TForm1::statusText() const {
  return statusLine_->text();
}

void TForm1::setStatusText(const QString& text) {
  statusLine_->setText(text);
}

// Takes a snapshot of the controls, with stops and limits from the visible mode page alone; the
// values on the other pages stay in their controls but do not reach the generator.
tamrela::MarkupRequest TForm1::readRequest() const {
  tamrela::MarkupRequest request;
  // toStdString encodes as UTF-8, so one Cyrillic letter takes two bytes in the request;
  // showMarkup decodes the result the same way.
  request.text = Edit1->text().toStdString();
  request.mode = static_cast<Mode>(PageControl1->currentIndex());
  request.scheme = RadioGroup2->itemIndex();
  switch (request.mode) {
    // This mode has no colour panels or limit boxes, so stops and limits stay as the request was
    // constructed.
    case Mode::Spectrum:
      break;
    case Mode::TwoColor:
      request.stops = {Panel1->color(), Panel2->color()};
      request.limits = {SpinEdit2->value()};
      break;
    case Mode::ThreeColor:
      // Stops and limits are listed in the order in which createModePages dealt out the defaults;
      // swapping two entries would compile and quietly change the gradient.
      request.stops = {Panel3->color(), Panel4->color(), Panel5->color()};
      request.limits = {SpinEdit3->value(), SpinEdit4->value()};
      break;
    case Mode::FourColor:
      request.stops = {Panel6->color(), Panel7->color(), Panel8->color(), Panel9->color()};
      request.limits = {SpinEdit5->value(), SpinEdit6->value(), SpinEdit7->value()};
      break;
  }
  // Filled by position: size, face, italic, bold. The last two are both bool, so the compiler
  // would not notice an exchange.
  request.style = {SpinEdit1->value(), selectedFace().toStdString(), CheckBox1->isChecked(),
                   CheckBox3->isChecked()};
  // The palette is captured by value, so the resolver keeps the colours of this moment and does
  // not refer back to the window.
  request.resolveSystemColor = [colors = palette()](tamrela::ColorValue color) {
    return resolveColorValue(color, colors);
  };
  return request;
}

// The face is the list entry the combo box's text names exactly; typed text that names none
// gives no face at all.
QString TForm1::selectedFace() const {
  // The whole text must match, including case: "Verdana" finds its entry, while "verdana" gives -1
  // and so an empty face.
  const int index =
      ComboBox1->findText(ComboBox1->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  return index >= 0 ? ComboBox1->itemText(index) : QString();
}

// The output line takes the focus with its whole text selected, ready to be copied.
void TForm1::showMarkup(const std::string& markup) {
  Edit2->setText(QString::fromStdString(markup));
  Edit2->setFocus(Qt::OtherFocusReason);
  // BitBtn2Click calls Edit2->copy() next, which copies just the selected text; without this line
  // the clipboard would not receive the markup.
  Edit2->selectAll();
}

// The caller must have set the page in PageProducer1 first. The file is written before the view
// loads it, and an exception from writing skips the load; without a view the file is still saved.
void TForm1::saveAndShowPage() {
  PageProducer1.saveToFile(PreviewFile);
  if (WebBrowser1 != nullptr) WebBrowser1->load(QUrl::fromLocalFile(PreviewFile));
}

void TForm1::recolorPanel(ColorPanel* panel) {
  runReportingErrors([this, panel] {
    // A dialog that returns no colour leaves the panel as it is. A new colour is not applied to
    // existing markup; the next transform reads it from the panel.
    if (const std::optional<QColor> color = ColorDialog1.run(this))
      panel->setColor(toColorValue(*color));
  });
}

// A failing step ends its command and is reported once; what the command did before it stays.
void TForm1::runReportingErrors(const std::function<void()>& command) {
  // Handles exceptions derived from std::exception; a command that threw anything else would let
  // it escape into Qt's event handling. The message is taken as UTF-8.
  try {
    command();
  } catch (const std::exception& error) {
    showErrorBox(this, QString::fromUtf8(error.what()));
  }
}

void TForm1::BitBtn2Click() {
  // Empty input ends the command before anything changes: output, clipboard, status and page all
  // stay.
  if (Edit1->text().isEmpty()) return;
  runReportingErrors([this] {
    const tamrela::MarkupRequest request = readRequest();
    try {
      // MakeMarkup runs before showMarkup is entered, so when it throws, Edit2 has not been
      // touched.
      showMarkup(tamrela::MakeMarkup(request, *random_));
      // The spectrum and two-colour modes show their markup but leave both the clipboard and the
      // status line as they were.
      if (request.mode == Mode::ThreeColor || request.mode == Mode::FourColor) {
        Edit2->copy();
        setStatusText(u"трансформация произведена успешно"_s);
      }
    } catch (const tamrela::TextTooShort& tooShort) {
      // The output line, and so the clipboard, keep what they had.
      setStatusText(u"пожайлуста введите больше символов (>=%1)"_s.arg(tooShort.minimum()));
      Edit1->setFocus(Qt::OtherFocusReason);
      Edit1->selectAll();  // the edit selects its whole text when the focus comes back to it
    }
    // Reached after success and after TextTooShort alike. In the second case Edit2 still holds the
    // earlier markup, so the page is rebuilt from that with the current background. Any other
    // exception goes to runReportingErrors and skips this step.
    PageProducer1.setMarkupPage(PageBackground, Edit2->text());
    saveAndShowPage();
  });
}

// Empties the two lines only: the saved page, the preview, the background and the status text
// remain until another command changes them.
void TForm1::BitBtn1Click() {
  Edit1->clear();
  Edit2->clear();
  Edit1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Button3Click() {
  close();
}

// The memo's selection joins the input line as it stands, its paragraph breaks as CR LF.
void TForm1::SpeedButton1Click() {
  // Qt marks breaks in selectedText with U+2029 and U+2028, not with a newline. Selecting the
  // memo's first two initial lines gives "Привет всем!", CR LF, "С днём рождения!", appended with
  // no separator before it.
  QString selection = Memo1->textCursor().selectedText();
  selection.replace(QChar::ParagraphSeparator, u"\r\n"_s);
  selection.replace(QChar::LineSeparator, u"\r\n"_s);
  // With nothing selected, setText is not called at all, because even the same text would clear
  // the edit's undo history and move its cursor to the end.
  if (!selection.isEmpty()) Edit1->setText(Edit1->text() + selection);
}

// The new background shows from the next page on; the page on show is not rebuilt.
void TForm1::SpeedButton2Click() {
  runReportingErrors([this] {
    // With no colour chosen, the old background stays. The colour is stored as an HTML code
    // because PageBackground goes into the page as text.
    if (const std::optional<QColor> color = ColorDialog1.run(this))
      PageBackground = QString::fromStdString(tamrela::ColorToHtmlCode(toColorValue(*color)));
  });
}

void TForm1::SpeedButton3Click() {
  runReportingErrors([this] {
    // Replaces the current page in the file and the view with one made from the background alone.
    // Edit1 and Edit2 keep their text, so BitBtn2 can bring the markup page back.
    PageProducer1.setBackgroundPage(PageBackground);
    saveAndShowPage();
  });
}

// This handler and the eight after it differ only in the panel they pass on; recolorPanel holds
// the shared steps, including error reporting.
void TForm1::Panel1Click() {
  recolorPanel(Panel1);
}
void TForm1::Panel2Click() {
  recolorPanel(Panel2);
}
void TForm1::Panel3Click() {
  recolorPanel(Panel3);
}
void TForm1::Panel4Click() {
  recolorPanel(Panel4);
}
void TForm1::Panel5Click() {
  recolorPanel(Panel5);
}
void TForm1::Panel6Click() {
  recolorPanel(Panel6);
}
void TForm1::Panel7Click() {
  recolorPanel(Panel7);
}
void TForm1::Panel8Click() {
  recolorPanel(Panel8);
}
void TForm1::Panel9Click() {
  recolorPanel(Panel9);
}
