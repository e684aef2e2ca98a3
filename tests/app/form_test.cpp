// The main window's controls as a user meets them: their defaults, hints, tab order and layout in
// both languages; every control's value reaching the markup, against the engine's markup of the
// same request and seed; short texts refused, the buttons, the keys and the colour dialog.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QWebEngineView>

#include "app/arrow_spin_box.h"
#include "app/color_panel.h"
#include "app/error_box.h"
#include "app/language.h"
#include "app/radio_group.h"
#include "window_test_support.h"

using namespace window_test;
using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

// The status bar text of a freshly opened window. Tests compare against it again after a transform
// or an empty input to show that nothing was reported there.
const QString kGreeting = u"Вас приветствует создатель Тамрелы"_s;
// Put on the clipboard by init, so a test that finds it there afterwards knows the window has not
// copied anything over it.
const QString kUserClipboard = u"what the user had on the clipboard"_s;

// The named control the focus is in.
QString focusedControlName() {
  // The focus can sit in an unnamed inner part of a control, or in one whose name Qt starts with
  // "qt_", such as the line edit of a spin box. Climbing to the first ancestor with a name of the
  // window's own turns that into the control a reader would recognise.
  for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
       widget = widget->parentWidget()) {
    const QString name = widget->objectName();
    if (!name.isEmpty() && !name.startsWith(u"qt_"_s)) return name;
  }
  // Reached when nothing has the focus or no ancestor has a usable name. The empty result then
  // fails the comparison with any expected control.
  return {};
}

// Presses a colour panel (or any clickable control) with the mouse.
void click(QWidget* control) {
  // With no position given, the press and release land at the centre of the widget. When the click
  // opens a colour dialog, answerColorDialog has to be called before it, because the dialog is
  // answered while it is open.
  QTest::mouseClick(control, Qt::LeftButton);
}

// What the colour dialog showed when it opened.
struct DialogVisit {
  // Stays false until the dialog's answer has run, which lets a test tell a dialog that never
  // opened from one that showed default values.
  bool opened = false;
  QColor openedOn;
  QRect geometry;
  QRect screenArea;
  // Entry 0 of Qt's custom colour table, read while the dialog is open and before the answer adds
  // anything to it.
  QColor firstCustom;
};

// Answers the next colour dialog: records it, picks `color` (and adds it to the custom colours
// when asked), then presses OK or Cancel.
void answerColorDialog(DialogVisit& visit, QColor color, bool accept, bool addCustom = false) {
  // The visit is captured by reference because it is filled in later, when the dialog appears; it
  // must outlive the click that opens the dialog. The other arguments are copied, so temporaries
  // may be passed for them.
  whenDialogOpens<QColorDialog>([&visit, color, accept, addCustom](QColorDialog* dialog) {
    // Everything the dialog showed is recorded before the colour is changed or a button pressed,
    // otherwise the visit would hold the answer instead of the opening state.
    visit.opened = true;
    visit.openedOn = dialog->currentColor();
    visit.geometry = dialog->frameGeometry();
    visit.screenArea = dialog->screen()->availableGeometry();
    visit.firstCustom = QColorDialog::customColor(0);
    // Has to come before the custom colour button is pressed, since that button stores the
    // dialog's current colour.
    dialog->setCurrentColor(color);
    if (addCustom) {
      // The button is found by its text, so this relies on Qt's own dialog with its English
      // captions. In a native dialog there would be no such child widget to press.
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text().contains(u"Custom"_s)) button->click();
    }
    // Both ways end the dialog, so the code that opened it can go on; they differ only in whether
    // the picked colour counts.
    if (accept) {
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
}

// What a captioned control says, to name it in a failure.
QString captionOf(QWidget* widget) {
  // Check boxes, radio buttons and push buttons are all abstract buttons, so one cast covers them.
  // A widget that is neither a button nor a label is named by its object name.
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  return widget->objectName();
}

// Whether the widget, drawn a hundred pixels wider than it is, puts anything right of its own
// width: a caption that fits leaves that strip plain, each row one colour.
bool drawsBeyondItsWidth(QWidget* widget) {
  // Kept so the widget can be put back to its real size once the picture is taken; the later
  // checks in the same test measure that size.
  const QSize size = widget->size();
  widget->resize(size.width() + 100, size.height());
  // Grabbing renders the widget at its widened size, so a caption that would be clipped at the
  // real width shows its remainder in the added strip.
  const QImage wide = widget->grab().toImage();
  widget->resize(size);
  // The picture is in device pixels while the widget size is in logical ones. At a ratio of 2, a
  // widget 80 wide gives a picture of (80 + 100) * 2 = 360 columns, and the added strip starts at
  // column 160.
  const qreal scale = wide.devicePixelRatio();
  const int from = static_cast<int>(size.width() * scale);
  for (int y = 0; y < wide.height(); ++y) {
    // The last column of each row is the reference for that row alone, so a background that
    // changes from top to bottom is not taken for text.
    const QRgb plain = wide.pixel(wide.width() - 1, y);
    for (int x = from; x < wide.width(); ++x)
      if (wide.pixel(x, y) != plain) return true;
  }
  return false;
}

// The window's texts in a language for as long as it lives.
class ScopedWindowLanguage {
 public:
  // Loading fills the translator in the initialiser list, which works because translator_ is
  // declared, and so constructed, before loaded_. Swapping the two fields would load into an
  // object that does not exist yet.
  explicit ScopedWindowLanguage(WindowLanguage language)
      : loaded_(loadWindowTranslation(translator_, language)) {
    // A translator that failed to load is not installed; the caller learns of it from loaded().
    if (loaded_) QCoreApplication::installTranslator(&translator_);
  }
  // Removing a translator that was not installed does nothing, so no check of loaded_ is needed
  // here.
  ~ScopedWindowLanguage() { QCoreApplication::removeTranslator(&translator_); }
  // The application holds the address of translator_, so a copy would not be the installed
  // translator and its destructor would remove the wrong one.
  ScopedWindowLanguage(const ScopedWindowLanguage&) = delete;
  ScopedWindowLanguage& operator=(const ScopedWindowLanguage&) = delete;

  bool loaded() const { return loaded_; }

 private:
  QTranslator translator_;
  bool loaded_;
};

// Shared by the layout tests, which hand the flag to reopenInLanguage. Each of them therefore runs
// twice, and the row name tells in which language it failed.
void addLanguageRows() {
  QTest::addColumn<bool>("english");
  QTest::newRow("Russian") << false;
  QTest::newRow("English") << true;
}

QString code(const tamrela::StopColor& color) {
  return QString::fromStdString(tamrela::ColorToHtmlCode(color));
}

}  // namespace

class FormTest : public FreshHomeTest {
  Q_OBJECT

 private slots:
  // Hides the base class's slot of the same name, so the base version runs only because this one
  // calls it; the same goes for cleanup.
  void init();
  void cleanup();

  void startsWithItsDefaults();
  void panelsStartInTheirColours_data();
  void panelsStartInTheirColours();
  void limitBoxesHoldTheirRanges_data();
  void limitBoxesHoldTheirRanges();
  void hintsAreShown_data();
  void hintsAreShown();
  void controlsLieInsideTheirParents_data();
  void controlsLieInsideTheirParents();
  void captionsAreNotClipped_data();
  void captionsAreNotClipped();
  void modeButtonsFitTheirCaptionsUncovered_data();
  void modeButtonsFitTheirCaptionsUncovered();
  void tabWalksTheWindowInOrder();
  void modeButtonsSwitchTheMode();

  void transformFillsTheOutputLine_data();
  void transformFillsTheOutputLine();
  void shortTextIsRefused_data();
  void shortTextIsRefused();
  void emptyInputDoesNothing();
  void everyControlReachesTheMarkup_data();
  void everyControlReachesTheMarkup();
  void noControlIsLeftUnread();
  void styleComesFromTheControls_data();
  void styleComesFromTheControls();
  void typedFaceNamingNoEntryGivesNoFace();
  void spinBoxTextCannotBeTyped();
  void longTextTransformsWhole_data();
  void longTextTransformsWhole();

  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
  void newEmptiesBothLines();
  void snippetAppendsTheSelection_data();
  void snippetAppendsTheSelection();
  void exitClosesAtOnce();
  void colourDialogOpensOnTheLastAcceptedColour();
  void colourDialogKeepsCustomColoursOnlyOnOk();
  void colourDialogSitsAThirdDownTheScreen();
  void colourDialogGivesTheFocusBack();
  void recolouredPanelsFeedTheTransform();
  void errorMessagesEndInAFullStop_data();
  void errorMessagesEndInAFullStop();

 private:
  // Opens the window anew with its texts in English when `english`.
  void reopenInLanguage(bool english);

  // Declared before form_ so that, when both are destroyed with the object, the window goes first
  // and the translator is still installed while it does.
  std::unique_ptr<ScopedWindowLanguage> language_;
  std::unique_ptr<MainWindow> form_;
};

void FormTest::init() {
  // The base class prepares the home folder first, because the window opened below must start from
  // that state and not from one left by an earlier row.
  FreshHomeTest::init();
  // Set before the window opens, so a window that touched the clipboard while starting would be
  // noticed too.
  QApplication::clipboard()->setText(kUserClipboard);
  form_ = openWindow();
}

void FormTest::cleanup() {
  // The window goes before the translator it was built with, and the base class cleans up last,
  // when no window is left.
  form_.reset();
  language_.reset();
  FreshHomeTest::cleanup();
}

void FormTest::reopenInLanguage(bool english) {
  // The window opened by init already has its Russian texts, so the Russian row goes on with that
  // one.
  if (!english) return;
  // The first window is closed before the translator is installed, so the English window is the
  // only one open and is built with its texts already translated.
  form_.reset();
  language_ = std::make_unique<ScopedWindowLanguage>(WindowLanguage::English);
  QVERIFY(language_->loaded());
  form_ = openWindow();
  // Proves that the translation took effect. Without it, a translation that loads but changes
  // nothing would let the English rows pass on Russian captions.
  QCOMPARE(transformButton(*form_)->text(), u"Transform"_s);
}

void FormTest::startsWithItsDefaults() {
  MainWindow& form = *form_;
  QCOMPARE(form.windowTitle(), u"Тамрела 4.1"_s);
  QCOMPARE(form.size(), QSize(348, 376));
  // Equal minimum and maximum sizes are what stops the user from resizing the window.
  QCOMPARE(form.minimumSize(), form.maximumSize());
  QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  const QPoint screenCentre = form.screen()->availableGeometry().center();
  // Centred before the frame is known: off by at most the frame's width.
  QVERIFY((form.frameGeometry().center() - screenCentre).manhattanLength() <= 8);

  // The tab index is also the numeric value of the mode, so 3 is the four-colour mode.
  QCOMPARE(modeTabs(form)->currentIndex(), 3);
  QCOMPARE(modeTabs(form)->tabText(3), u"4 цвета"_s);
  QCOMPARE(schemeGroup(form)->item(schemeGroup(form)->itemIndex())->text(), u"Норма"_s);
  QCOMPARE(sizeBox(form)->value(), 4);
  QCOMPARE(sizeBox(form)->minimum(), 1);
  QCOMPARE(sizeBox(form)->maximum(), 7);
  QCOMPARE(faceBox(form)->currentText(), u"Times New Roman"_s);
  QCOMPARE(faceBox(form)->currentIndex(), 12);
  QCOMPARE(faceBox(form)->count(), 16);
  QVERIFY(!italicBox(form)->isChecked());
  QVERIFY(boldBox(form)->isChecked());
  QVERIFY(textLine(form)->text().isEmpty());
  QVERIFY(markupLine(form)->text().isEmpty());
  QCOMPARE(statusText(form), kGreeting);
  // Only the number of lines in the memo is checked, not their wording.
  QCOMPARE(snippetsBox(form)->toPlainText().split(u'\n').size(), 3);
  QVERIFY(hasFocus(sizeBox(form)));
}

// The panel column holds object names, by which the test finds the widgets. Panels of different
// pages share captions such as "1", so a caption would not identify one.
void FormTest::panelsStartInTheirColours_data() {
  QTest::addColumn<QString>("panel");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("colour");
  QTest::newRow("twoColorStop1") << u"twoColorStop1"_s << u"Начало"_s << u"FF0000"_s;
  QTest::newRow("twoColorStop2") << u"twoColorStop2"_s << u"Конец"_s << u"0000FF"_s;
  QTest::newRow("threeColorStop1") << u"threeColorStop1"_s << u"1"_s << u"FF0000"_s;
  QTest::newRow("threeColorStop2") << u"threeColorStop2"_s << u"2"_s << u"00FF00"_s;
  QTest::newRow("threeColorStop3") << u"threeColorStop3"_s << u"3"_s << u"0000FF"_s;
  QTest::newRow("fourColorStop1") << u"fourColorStop1"_s << u"1"_s << u"FF0000"_s;
  QTest::newRow("fourColorStop2") << u"fourColorStop2"_s << u"2"_s << u"00FF00"_s;
  QTest::newRow("fourColorStop3") << u"fourColorStop3"_s << u"3"_s << u"FFFF00"_s;
  QTest::newRow("fourColorStop4") << u"fourColorStop4"_s << u"4"_s << u"0000FF"_s;
}

void FormTest::panelsStartInTheirColours() {
  QFETCH(QString, panel);
  QFETCH(QString, caption);
  QFETCH(QString, colour);
  // Finds nothing if the name is unknown or the widget is not a ColorPanel, so the null check
  // covers both a renamed and a replaced control.
  auto* found = form_->findChild<ColorPanel*>(panel);
  QVERIFY(found != nullptr);
  QCOMPARE(found->text(), caption);
  QCOMPARE(code(found->color()), colour);
}

// The upper end falls as the mode gets more limits: 20 for the single one, 10 for each of two, 6
// for each of three.
void FormTest::limitBoxesHoldTheirRanges_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("maximum");
  QTest::newRow("two colours") << u"twoColorLimit1"_s << 20;
  QTest::newRow("three colours, first") << u"threeColorLimit1"_s << 10;
  QTest::newRow("three colours, second") << u"threeColorLimit2"_s << 10;
  QTest::newRow("four colours, first") << u"fourColorLimit1"_s << 6;
  QTest::newRow("four colours, second") << u"fourColorLimit2"_s << 6;
  QTest::newRow("four colours, third") << u"fourColorLimit3"_s << 6;
}

void FormTest::limitBoxesHoldTheirRanges() {
  QFETCH(QString, box);
  QFETCH(int, maximum);
  auto* found = form_->findChild<ArrowSpinBox*>(box);
  QVERIFY(found != nullptr);
  QCOMPARE(found->minimum(), 1);
  QCOMPARE(found->maximum(), maximum);
  // The boxes start at their upper end, which is why other tests lower a limit with the Down key
  // to move it away from its default.
  QCOMPARE(found->value(), maximum);
  QCOMPARE(found->toolTip(), u"Максимальное количество промежуточных цветов при переливе"_s);
}

void FormTest::hintsAreShown_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("hint");
  QTest::newRow("exit") << u"exitButton"_s << u"Закрыть..."_s;
  QTest::newRow("new") << u"clearButton"_s << u"Стереть"_s;
  QTest::newRow("transform") << u"transformButton"_s
                             << u"Трансформированный текст заносится сразу в буфер обмена"_s;
  QTest::newRow("snippet") << u"appendSnippetButton"_s
                           << u"Занести выделенный в окошке текст в строку ниже"_s;
  QTest::newRow("memo")
      << u"snippetsBox"_s
      << u"Здесь можно оставить \"заготовки\" для быстрого заноса на трансформацию"_s;
  QTest::newRow("three-colour page") << u"threeColorPage"_s << u"текст должен быть от 6 символов"_s;
  QTest::newRow("four-colour page") << u"fourColorPage"_s << u"текст должен быть от 9 символов"_s;
  // The frame itself has no hint. Qt passes an unhandled tooltip event on to the parent, so the
  // hint of the page around the frame appears.
  QTest::newRow("three-colour frame, the page's")
      << u"threeColorGroup"_s << u"текст должен быть от 6 символов"_s;
  QTest::newRow("four-colour limit")
      << u"fourColorLimit2"_s << u"Максимальное количество промежуточных цветов при переливе"_s;
  // The colour panels have no hint of their own and show none, not even their page's.
  QTest::newRow("two-colour stop") << u"twoColorStop1"_s << QString();
  QTest::newRow("three-colour stop") << u"threeColorStop2"_s << QString();
  QTest::newRow("four-colour stop") << u"fourColorStop4"_s << QString();
}

// The hint shown when the mouse rests on the control, on the page it stands on.
void FormTest::hintsAreShown() {
  QFETCH(QString, control);
  QFETCH(QString, hint);
  auto* found = form_->findChild<QWidget*>(control);
  QVERIFY(found != nullptr);
  // Climbs from the control and brings its page to the front when one of its ancestors is a page
  // of the mode tabs. For a control outside the tabs no index is found and the current page stays.
  for (QWidget* widget = found; widget != nullptr; widget = widget->parentWidget())
    if (const int page = modeTabs(*form_)->indexOf(widget); page >= 0)
      modeTabs(*form_)->setCurrentIndex(page);
  // A tooltip from an earlier row may still be fading out and would be read as this control's, so
  // the test waits until it is gone.
  QTRY_VERIFY(!QToolTip::isVisible());

  const QPoint centre = found->rect().center();
  // The event Qt itself sends when the mouse rests, built by hand so the test needs neither a real
  // pointer nor the usual delay. It carries the same point in the control's and in the screen's
  // coordinates.
  QHelpEvent rest(QEvent::ToolTip, centre, found->mapToGlobal(centre));
  QApplication::sendEvent(found, &rest);
  QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), hint);
}

// Every control, on every mode page, is whole inside its parent: nothing is cut off by the page
// area the button tabs leave, nor by a label that grew to fit its text, in either language.
void FormTest::controlsLieInsideTheirParents_data() {
  addLanguageRows();
}

void FormTest::controlsLieInsideTheirParents() {
  QFETCH(bool, english);
  reopenInLanguage(english);
  // Controls on a page that is not current are hidden and would be skipped, so each page is
  // brought to the front in turn.
  for (int page = 0; page < modeTabs(*form_)->count(); ++page) {
    modeTabs(*form_)->setCurrentIndex(page);
    // Lets the pending show and layout events of the new page run before positions are read.
    QApplication::processEvents();
    for (QWidget* control : form_->findChildren<QWidget*>()) {
      const QString name = control->objectName();
      // Skips unnamed widgets, Qt's own inner parts, which may stick out of their parents by
      // design, and the controls of the other pages.
      if (name.isEmpty() || name.startsWith(u"qt_"_s) || !control->isVisible()) continue;
      const QWidget* parent = control->parentWidget();
      // A widget's geometry is given in its parent's coordinates, the same ones the parent's rect
      // uses, so the two can be compared without mapping.
      QVERIFY2(parent->rect().contains(control->geometry()),
               qPrintable(name + u" sticks out of "_s + parent->objectName()));
    }
  }
}

// With whatever face stands in for the one the window was laid out for, every caption fits the
// room its control gives it, in either language.
void FormTest::captionsAreNotClipped_data() {
  addLanguageRows();
}

void FormTest::captionsAreNotClipped() {
  QFETCH(bool, english);
  reopenInLanguage(english);
  MainWindow& form = *form_;
  // Reports the measured sizes and then returns the outcome. Recording a failure does not leave
  // the function by itself; the QVERIFY around each call is what ends the test.
  const auto fits = [](QWidget* control, int needed, int room) {
    if (needed > room)
      QTest::qFail(qPrintable(control->objectName() + u": caption needs "_s +
                              QString::number(needed) + u" pixels, has "_s + QString::number(room)),
                   __FILE__, __LINE__);
    return needed <= room;
  };
  const auto textWidth = [](QWidget* control, const QString& text) {
    return control->fontMetrics().horizontalAdvance(text);
  };

  for (QPushButton* button : {exitButton(form), clearButton(form), transformButton(form)}) {
    // An icon takes its own width plus a gap of 4 pixels. With a 16-pixel icon, a caption of 60
    // pixels needs 60 + 20 + 8 = 88, the last 8 being room for the frame.
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    QVERIFY(fits(button, textWidth(button, button->text()) + icon + 8, button->width()));
    QVERIFY(fits(button, button->fontMetrics().height(), button->height() - 2));
  }
  // Check boxes, radio buttons and labels grow to their captions: drawn wider than they are,
  // none of them puts anything beyond its own width.
  for (int page = 0; page < modeTabs(form)->count(); ++page) {
    modeTabs(form)->setCurrentIndex(page);
    QApplication::processEvents();
    QList<QWidget*> captioned;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
      // Only visible widgets count, so each pass checks the current page together with the
      // controls outside the tabs.
      if (widget->isVisible() && (qobject_cast<QCheckBox*>(widget) != nullptr ||
                                  qobject_cast<QRadioButton*>(widget) != nullptr ||
                                  qobject_cast<QLabel*>(widget) != nullptr))
        captioned.append(widget);
    }
    for (QWidget* widget : captioned) {
      // The width is judged from the drawn picture, because the room that a check mark or radio
      // circle takes beside the text depends on the style.
      QVERIFY2(!drawsBeyondItsWidth(widget), qPrintable(captionOf(widget) + u" is cut off"_s));
      // Widening the widget cannot reveal text cut off at the top or bottom, so the height is
      // compared with the font's line height separately.
      QVERIFY(fits(widget, widget->fontMetrics().height(), widget->height()));
    }
  }
  for (QGroupBox* group : form.findChildren<QGroupBox*>()) {
    QVERIFY(fits(group, textWidth(group, group->title()) + 12, group->width()));
  }
  for (ColorPanel* panel : form.findChildren<ColorPanel*>()) {
    QVERIFY(fits(panel, textWidth(panel, panel->text()), panel->width() - 2));
  }
  ButtonTabBar* bar = modeButtons(form);
  // The tabs are measured through the bar's own button rectangles, since they are not widgets and
  // do not turn up among the window's children.
  for (int tab = 0; tab < bar->count(); ++tab) {
    QVERIFY(fits(bar, textWidth(bar, bar->tabText(tab)) + 8, bar->buttonRect(tab).width()));
  }

  QStyleOptionComboBox comboOption;
  // This copies only what all widgets have in common, such as size, palette and state. That the
  // box is editable must be set by hand, or the style would work out the place of the text for a
  // plain list.
  comboOption.initFrom(faceBox(form));
  comboOption.editable = true;
  const QRect field = faceBox(form)->style()->subControlRect(
      QStyle::CC_ComboBox, &comboOption, QStyle::SC_ComboBoxEditField, faceBox(form));
  // Only the default face's name is measured, not each entry of the list.
  QVERIFY(fits(faceBox(form), textWidth(faceBox(form), u"Times New Roman"_s), field.width()));

  for (QSpinBox* box : form.findChildren<ArrowSpinBox*>()) {
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_SpinBoxEditField;
    // The edit field is what the style leaves beside the arrows, so the whole width of the box
    // would overstate the room for the number.
    const QRect edit =
        box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    // The maximum has at least as many digits as any other value of the box, so it stands for the
    // widest number.
    QVERIFY(fits(box, textWidth(box, QString::number(box->maximum())), edit.width()));
  }
}

// Each mode button is as wide as its caption needs, no wider, and no control beside the mode tabs
// (the notes box above all, which stands right of them) lies over any part of a button.
void FormTest::modeButtonsFitTheirCaptionsUncovered_data() {
  addLanguageRows();
}

void FormTest::modeButtonsFitTheirCaptionsUncovered() {
  QFETCH(bool, english);
  reopenInLanguage(english);
  MainWindow& form = *form_;
  ButtonTabBar* bar = modeButtons(form);
  // Room for the button's frame and a little air either side of the caption.
  constexpr int kMostPadding = 16;
  // Maps a rectangle from a widget's own coordinates to the window's. The bar and the other
  // controls have different parents, so their rectangles can be compared only after this.
  const auto inWindow = [&form](const QWidget* widget, const QRect& place) {
    return QRect(widget->mapTo(&form, place.topLeft()), place.size());
  };
  QList<QWidget*> others;
  for (QWidget* widget : form.findChildren<QWidget*>()) {
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(u"qt_"_s) || !widget->isVisible()) continue;
    // Ancestors of the bar enclose it and would count as covering it. Controls inside the mode
    // tabs are left out too, because the test is about those beside them.
    if (widget->isAncestorOf(bar) || modeTabs(form)->isAncestorOf(widget)) continue;
    others.append(widget);
  }
  // Guards the filter above: if it dropped the notes box, the overlap check would pass without
  // having looked at the control that matters most.
  QVERIFY(others.contains(snippetsBox(form)));

  for (int tab = 0; tab < bar->count(); ++tab) {
    const QString caption = bar->tabText(tab);
    const QRect button = bar->buttonRect(tab);
    const int text = bar->fontMetrics().horizontalAdvance(caption);
    // Holds the width from both sides: a caption of 50 pixels allows a button of 50 to 66. The
    // lower bound catches clipping, the upper one a button stretched beyond its caption.
    QVERIFY2(button.width() >= text && button.width() <= text + kMostPadding,
             qPrintable(caption + u": "_s + QString::number(button.width()) +
                        u" pixels wide for a caption of "_s + QString::number(text)));
    QVERIFY2(bar->rect().contains(button), qPrintable(caption + u" sticks out of its bar"_s));
    for (QWidget* other : others)
      QVERIFY2(!inWindow(bar, button).intersects(inWindow(other, other->rect())),
               qPrintable(caption + u" is covered by "_s + other->objectName()));
  }
}

void FormTest::tabWalksTheWindowInOrder() {
  // Starting on the exit button makes the first Tab wrap round to the size box, and the list ends
  // on the exit button again, so the whole cycle is covered.
  exitButton(*form_)->setFocus(Qt::TabFocusReason);
  // The three limit boxes are those of the four-colour page, the one in front when the window
  // opens; controls of hidden pages take no part in the tab order.
  const QStringList expected = {
      u"sizeBox"_s,         u"italicBox"_s,   u"boldBox"_s,         u"faceBox"_s,
      u"snippetsBox"_s,     u"modeTabs"_s,    u"fourColorLimit1"_s, u"fourColorLimit2"_s,
      u"fourColorLimit3"_s, u"textLine"_s,    u"markupLine"_s,      u"clearButton"_s,
      u"transformButton"_s, u"previewView"_s, u"exitButton"_s,
  };
  for (const QString& next : expected) {
    // Sent to whatever has the focus at that moment, as each step moves it. The previous step must
    // therefore have settled first, which the waiting comparison ensures.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The web view hands the focus back from its own process, so that step takes a moment.
    QTRY_COMPARE(focusedControlName(), next);
  }
}

void FormTest::modeButtonsSwitchTheMode() {
  // The window starts in the four-colour mode, so beginning with another and ending with that one
  // makes every step a real change.
  for (const Mode mode : {Mode::Spectrum, Mode::ThreeColor, Mode::TwoColor, Mode::FourColor}) {
    chooseMode(*form_, mode);
    // Ties the order of the tabs to the numeric values of the modes, on which the casts between
    // the two in these tests depend.
    QCOMPARE(modeTabs(*form_)->currentIndex(), static_cast<int>(mode));
    QVERIFY(modeTabs(*form_)->currentWidget()->isVisible());
  }
}

// The modes are given as numbers: 0 spectrum, 1 two colours, 2 three colours, 3 four colours. The
// rows of six and nine characters sit exactly on the minimum of their mode.
void FormTest::transformFillsTheOutputLine_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("copies");
  QTest::newRow("spectrum") << 0 << u"Hello world"_s << false;
  QTest::newRow("spectrum, one character") << 0 << u"Я"_s << false;
  QTest::newRow("two colours") << 1 << u"Hello world"_s << false;
  QTest::newRow("two colours, Cyrillic") << 1 << u"Привет, мир"_s << false;
  QTest::newRow("three colours, six characters") << 2 << u"abcdef"_s << true;
  QTest::newRow("three colours, longer") << 2 << u"Тамрела переливается"_s << true;
  QTest::newRow("four colours, nine characters") << 3 << u"абвгдеёжз"_s << true;
  QTest::newRow("four colours, longer") << 3 << u"Hello wonderful world"_s << true;
}

void FormTest::transformFillsTheOutputLine() {
  QFETCH(int, mode);
  QFETCH(QString, text);
  QFETCH(bool, copies);
  MainWindow& form = *form_;
  transform(form, static_cast<Mode>(mode), text);

  // The expected text comes from the engine, so this test checks how the window passes its values
  // on and not whether the markup itself is right.
  const QString expected = firstMarkup(defaultRequest(static_cast<Mode>(mode), text));
  QCOMPARE(markupLine(form)->text(), expected);
  QVERIFY(hasFocus(markupLine(form)));
  QCOMPARE(markupLine(form)->selectedText(), expected);
  // Selected from its start, with the cursor at its end, as select-all leaves a line.
  QCOMPARE(markupLine(form)->selectionStart(), 0);
  QCOMPARE(markupLine(form)->cursorPosition(), expected.size());
  QCOMPARE(textLine(form)->text(), text);
  if (copies) {
    QCOMPARE(clipboardText(), expected);
    QCOMPARE(statusText(form), u"трансформация произведена успешно"_s);
  } else {
    // In the spectrum and two-colour modes the output is selected but not copied, so both the
    // clipboard and the greeting must have survived.
    QCOMPARE(clipboardText(), kUserClipboard);
    QCOMPARE(statusText(form), kGreeting);
  }
}

void FormTest::shortTextIsRefused_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("accepted");
  QTest::addColumn<QString>("refused");
  QTest::addColumn<QString>("message");
  const QString six = u"пожайлуста введите больше символов (>=6)"_s;
  const QString nine = u"пожайлуста введите больше символов (>=9)"_s;
  // Six characters accepted beside five refused pins the limit exactly; the row of nine and eight
  // does the same for four colours.
  QTest::newRow("three colours, five characters") << 2 << u"abcdef"_s << u"abcde"_s << six;
  QTest::newRow("three colours, one character") << 2 << u"Тамрела"_s << u"Я"_s << six;
  QTest::newRow("four colours, eight characters") << 3 << u"abcdefghi"_s << u"abcdefgh"_s << nine;
  // Eight letters with combining accents: sixteen code points, but eight characters.
  QTest::newRow("four colours, eight accented letters")
      << 3 << u"abcdefghi"_s << QString(u"е\u0301"_s).repeated(8) << nine;
}

// The refusal reports in the status bar and sends the focus back to the input line; the output
// line and the clipboard keep what they had.
void FormTest::shortTextIsRefused() {
  QFETCH(int, mode);
  QFETCH(QString, accepted);
  QFETCH(QString, refused);
  QFETCH(QString, message);
  MainWindow& form = *form_;
  // An accepted text first, so the output line holds something that the refusal could wrongly
  // erase.
  transform(form, static_cast<Mode>(mode), accepted);
  const QString previous = markupLine(form)->text();
  QVERIFY(!previous.isEmpty());
  // The accepted transform has just put its markup on the clipboard; without this reset, a second
  // copy of the same markup would go unnoticed.
  QApplication::clipboard()->setText(kUserClipboard);
  markupLine(form)->setSelection(0, 5);

  transform(form, static_cast<Mode>(mode), refused);
  QCOMPARE(statusText(form), message);
  QCOMPARE(markupLine(form)->text(), previous);
  QCOMPARE(clipboardText(), kUserClipboard);
  QVERIFY(hasFocus(textLine(form)));
  // The refused text is selected, so typing a longer one replaces it.
  QCOMPARE(textLine(form)->selectedText(), refused);
}

void FormTest::emptyInputDoesNothing() {
  MainWindow& form = *form_;
  // Includes the modes with a minimum length: an empty line is no refusal there, so no message may
  // replace the greeting.
  for (const Mode mode : {Mode::Spectrum, Mode::TwoColor, Mode::ThreeColor, Mode::FourColor}) {
    chooseMode(form, mode);
    // A marker in the output line, so that clearing it would show as well as writing to it.
    markupLine(form)->setText(u"earlier output"_s);
    QTest::mouseClick(transformButton(form), Qt::LeftButton);
    QCOMPARE(markupLine(form)->text(), u"earlier output"_s);
    QCOMPARE(statusText(form), kGreeting);
    QCOMPARE(clipboardText(), kUserClipboard);
  }
}

void FormTest::everyControlReachesTheMarkup_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("control");
  QTest::addColumn<int>("index");
  // Indexed by the mode's numeric value, so the names must stay in the order of the modes.
  const std::array<const char*, 4> modeNames = {"spectrum", "two colours", "three colours",
                                                "four colours"};
  for (const Mode mode : {Mode::Spectrum, Mode::TwoColor, Mode::ThreeColor, Mode::FourColor}) {
    const int m = static_cast<int>(mode);
    const auto row = [&](const QString& control, int index, const QString& label) {
      const QString name = QString::fromLatin1(modeNames.at(m)) + u", "_s + label;
      QTest::newRow(qPrintable(name)) << m << control << index;
    };
    // The numbers of stops and limits come from the engine, so a mode that gains one gets a row
    // for it without a change here.
    for (int stop = 0; stop < tamrela::StopCount(mode); ++stop)
      row(u"stop"_s, stop, u"stop %1"_s.arg(stop + 1));
    for (int limit = 0; limit < tamrela::LimitCount(mode); ++limit)
      row(u"limit"_s, limit, u"limit %1"_s.arg(limit + 1));
    // Number 2 has no row: the test demands markup different from the defaults', which the scheme
    // already chosen at the start could not give.
    if (mode == Mode::Spectrum)
      for (const int scheme : {0, 1, 3, 4}) row(u"scheme"_s, scheme, u"scheme %1"_s.arg(scheme));
    // The style controls are shared by all modes and get a row in each. They have no number, so
    // the index is 0 and the test does not read it.
    for (const QString& style : {u"size"_s, u"face"_s, u"italic"_s, u"bold"_s})
      row(style, 0, style);
  }
}

// One control set away from its default, as a user would, reaches the engine: the markup is the
// engine's for the defaults with that one value changed, and differs from the defaults' markup.
void FormTest::everyControlReachesTheMarkup() {
  QFETCH(int, mode);
  QFETCH(QString, control);
  QFETCH(int, index);
  MainWindow& form = *form_;
  const QString text = longText(60);
  chooseMode(form, static_cast<Mode>(mode));
  tamrela::MarkupRequest expected = defaultRequest(static_cast<Mode>(mode), text);

  if (control == u"stop"_s) {
    const QColor chosen(0x12 + 0x20 * index, 0x80, 0xC0);
    DialogVisit visit;
    answerColorDialog(visit, chosen, true);
    click(stopPanels(form, static_cast<Mode>(mode)).at(index));
    QVERIFY(visit.opened);
    expected.stops.at(index) = tamrela::Rgb{static_cast<std::uint8_t>(chosen.red()),
                                            static_cast<std::uint8_t>(chosen.green()),
                                            static_cast<std::uint8_t>(chosen.blue())};
  } else if (control == u"limit"_s) {
    ArrowSpinBox* box = limitBoxes(form, static_cast<Mode>(mode)).at(index);
    box->setFocus();
    // Each box a different value, so reading one box for another changes the markup.
    const int limit = 1 + index;
    while (box->value() > limit) QTest::keyClick(box, Qt::Key_Down);
    expected.limits.at(index) = limit;
  } else if (control == u"scheme"_s) {
    click(schemeGroup(form)->item(index));
    expected.scheme = index;
  } else if (control == u"size"_s) {
    QTest::keyClick(sizeBox(form), Qt::Key_Down);
    expected.style.size = 3;
  } else if (control == u"face"_s) {
    faceBox(form)->setCurrentIndex(faceBox(form)->findText(u"Verdana"_s));
    expected.style.face = "Verdana";
  } else if (control == u"italic"_s) {
    click(italicBox(form));
    expected.style.parts.set(tamrela::StylePart::Italic);
  } else if (control == u"bold"_s) {
    click(boldBox(form));
    expected.style.parts.set(tamrela::StylePart::Bold, false);
  }
  retypeText(textLine(form), text);
  QTest::mouseClick(transformButton(form), Qt::LeftButton);

  const QString markup = firstMarkup(expected);
  QCOMPARE(markupLine(form)->text(), markup);
  QVERIFY(markup != firstMarkup(defaultRequest(static_cast<Mode>(mode), text)));
}

namespace {

// Every control of the window that sets a value, found by its type wherever it stands, so that a
// control added later is among them: spin boxes, drop-down lists, sliders, check boxes, radio
// buttons and colour panels. The text lines and the snippets are the text, not settings; scroll
// bars move a view.
QList<QWidget*> settingControls(const MainWindow& form) {
  QList<QWidget*> controls;
  for (QWidget* widget : form.findChildren<QWidget*>()) {
    const bool slider = qobject_cast<QAbstractSlider*>(widget) != nullptr &&
                        qobject_cast<QScrollBar*>(widget) == nullptr;
    if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget) || slider ||
        qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget) ||
        qobject_cast<ColorPanel*>(widget))
      controls.append(widget);
  }
  return controls;
}

// The mode whose tab page holds `control`, or none for a control outside the pages.
std::optional<Mode> pageModeOf(const MainWindow& form, const QWidget* control) {
  const ButtonTabWidget* tabs = modeTabs(form);
  for (int tab = 0; tab < tabs->count(); ++tab)
    if (tabs->widget(tab)->isAncestorOf(control)) return static_cast<Mode>(tab);
  return std::nullopt;
}

// Sets `control` away from the value it shows, as a user would; false for a radio button that
// is already the chosen one, which its group's other buttons stand for.
bool changeAsAUserWould(QWidget* control) {
  if (auto* spin = qobject_cast<QSpinBox*>(control)) {
    spin->setFocus();
    const bool down = spin->value() > spin->minimum();
    const int start = spin->value();
    while (spin->value() != (down ? spin->minimum() : spin->maximum()))
      QTest::keyClick(spin, down ? Qt::Key_Down : Qt::Key_Up);
    return spin->value() != start;
  }
  if (auto* list = qobject_cast<QComboBox*>(control)) {
    list->setCurrentIndex((list->currentIndex() + 1) % list->count());
    return true;
  }
  if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
    slider->setValue(slider->value() > slider->minimum() ? slider->minimum() : slider->maximum());
    return true;
  }
  if (auto* radio = qobject_cast<QRadioButton*>(control)) {
    if (radio->isChecked()) return false;
    click(radio);
    return true;
  }
  if (auto* panel = qobject_cast<ColorPanel*>(control)) {
    DialogVisit visit;
    answerColorDialog(visit, QColor(0x12, 0x80, 0xC0), true);
    click(panel);
    return visit.opened;
  }
  click(control);  // a check box
  return true;
}

}  // namespace

// No control of the window is left unread: each one found set away from its value, in a fresh
// window on the mode whose page holds it, changes the markup of the first transform.
void FormTest::noControlIsLeftUnread() {
  const QString text = longText(60);
  const QList<QWidget*> found = settingControls(*form_);
  QVERIFY(!found.isEmpty());
  for (qsizetype k = 0; k < found.size(); ++k) {
    form_ = openWindow();
    MainWindow& form = *form_;
    QWidget* control = settingControls(form).at(k);
    const QString name = control->objectName() + u" "_s + captionOf(control);
    const Mode mode = pageModeOf(form, control).value_or(Mode::FourColor);
    chooseMode(form, mode);
    if (!changeAsAUserWould(control)) continue;
    retypeText(textLine(form), text);
    QTest::mouseClick(transformButton(form), Qt::LeftButton);
    QVERIFY2(markupLine(form)->text() != firstMarkup(defaultRequest(mode, text)),
             qPrintable(name + u" changes nothing in the markup"_s));
  }
}

void FormTest::styleComesFromTheControls_data() {
  QTest::addColumn<int>("sizeSteps");
  QTest::addColumn<QString>("face");
  QTest::addColumn<bool>("italic");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QString>("opening");
  QTest::newRow("as at start") << 0 << u"Times New Roman"_s << false << true
                               << u"<B><font size=4 face=\"Times New Roman\">"_s;
  // Five steps up from 4 would be 9, but the box stops at 7; the next row goes five steps down and
  // stops at 1.
  QTest::newRow("largest, italic and bold")
      << 5 << u"Arial"_s << true << true << u"<B><I><font size=7 face=\"Arial\">"_s;
  QTest::newRow("smallest, plain")
      << -5 << u"Verdana"_s << false << false << u"<font size=1 face=\"Verdana\">"_s;
  QTest::newRow("italic only") << 1 << u"Comic Sans Ms"_s << true << false
                               << u"<I><font size=5 face=\"Comic Sans Ms\">"_s;
}

void FormTest::styleComesFromTheControls() {
  QFETCH(int, sizeSteps);
  QFETCH(QString, face);
  QFETCH(bool, italic);
  QFETCH(bool, bold);
  QFETCH(QString, opening);
  MainWindow& form = *form_;
  // The arrow keys change the size; the spin box stops at its ends.
  for (int step = 0; step < std::abs(sizeSteps); ++step)
    QTest::keyClick(sizeBox(form), sizeSteps > 0 ? Qt::Key_Up : Qt::Key_Down);
  faceBox(form)->setCurrentIndex(faceBox(form)->findText(face));
  if (italicBox(form)->isChecked() != italic) click(italicBox(form));
  if (boldBox(form)->isChecked() != bold) click(boldBox(form));

  const QString text = u"Hello wonderful world"_s;
  transform(form, Mode::TwoColor, text);
  tamrela::MarkupRequest request = defaultRequest(Mode::TwoColor, text);
  request.style = {std::clamp(4 + sizeSteps, 1, 7), face.toStdString(),
                   tamrela::testing::ItalicBold(italic, bold)};
  QCOMPARE(markupLine(form)->text(), firstMarkup(request));
  QVERIFY(markupLine(form)->text().startsWith(opening));
}

// Text typed into the face list picks the entry it names exactly, or none; it is never added.
void FormTest::typedFaceNamingNoEntryGivesNoFace() {
  MainWindow& form = *form_;
  QLineEdit* faceText = faceBox(form)->lineEdit();
  retypeText(faceText, u"Papyrus"_s);
  // By default Return in an editable combo box adds the typed text as a new entry, so the count
  // below would become 17 if that were left on.
  QTest::keyClick(faceText, Qt::Key_Return);
  QCOMPARE(faceBox(form)->count(), 16);

  transform(form, Mode::TwoColor, u"Hello"_s);
  // A name that is not in the list gives an empty face attribute; the attribute itself stays.
  QVERIFY2(markupLine(form)->text().startsWith(u"<B><font size=4 face=\"\">"_s),
           qPrintable(markupLine(form)->text().left(40)));

  // Typed without Return this time: the name of an existing entry counts as soon as the button is
  // pressed.
  retypeText(faceText, u"Tahoma"_s);
  QTest::mouseClick(transformButton(form), Qt::LeftButton);
  QVERIFY(markupLine(form)->text().startsWith(u"<B><font size=4 face=\"Tahoma\">"_s));
  QCOMPARE(faceBox(form)->count(), 16);
}

void FormTest::spinBoxTextCannotBeTyped() {
  MainWindow& form = *form_;
  chooseMode(form, Mode::TwoColor);
  ArrowSpinBox* limit = limitBoxes(form, Mode::TwoColor).at(0);
  limit->setFocus();
  // If typing worked, the digit would change the value or its text; the box must go on showing 20,
  // its maximum.
  QTest::keyClicks(limit, "5");
  QCOMPARE(limit->value(), 20);
  // At the maximum another step up changes nothing, neither going past it nor wrapping round to 1.
  QTest::keyClick(limit, Qt::Key_Up);
  QCOMPARE(limit->value(), 20);
  QTest::keyClick(limit, Qt::Key_Down);
  QCOMPARE(limit->value(), 19);
  // Backspace would take a digit away if the text could be edited, and Tab leaves the box, when a
  // spin box takes over what was typed. The value is read only after both.
  QTest::keyClick(limit, Qt::Key_Backspace);
  QTest::keyClick(limit, Qt::Key_Tab);
  QCOMPARE(limit->value(), 19);
}

void FormTest::longTextTransformsWhole_data() {
  QTest::addColumn<int>("mode");
  QTest::newRow("spectrum") << 0;
  QTest::newRow("two colours") << 1;
  QTest::newRow("three colours") << 2;
  QTest::newRow("four colours") << 3;
}

// A hundred thousand characters pasted into the input line come out whole in the output line.
void FormTest::longTextTransformsWhole() {
  QFETCH(int, mode);
  MainWindow& form = *form_;
  const QString text = longText(100000);
  chooseMode(form, static_cast<Mode>(mode));
  // Pasted as a user would do it. A QLineEdit holds 32767 characters unless told otherwise, so a
  // line left at that default would cut the text here.
  QApplication::clipboard()->setText(text);
  textLine(form)->setFocus();
  QTest::keySequence(textLine(form), QKeySequence::Paste);
  QCOMPARE(textLine(form)->text(), text);
  // Puts back a known text, so that the source text is not left on the clipboard when the result
  // is checked.
  QApplication::clipboard()->setText(kUserClipboard);

  QTest::mouseClick(transformButton(form), Qt::LeftButton);
  const QString expected = firstMarkup(defaultRequest(static_cast<Mode>(mode), text));
  // Lengths are compared first, so a cut-off result fails with two readable numbers before the
  // full texts are compared.
  QCOMPARE(markupLine(form)->text().size(), expected.size());
  QCOMPARE(markupLine(form)->text(), expected);
  QCOMPARE(markupLine(form)->selectedText().size(), expected.size());
  // Only the three-colour and four-colour modes, 2 and 3, copy their output.
  if (mode >= 2) QCOMPARE(clipboardText(), expected);
}

void FormTest::enterPressesTheFocusedButton_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<bool>("keypad");
  // Four controls with two keys each make eight rows. The input line is the one that is not a
  // button and must stay unaffected.
  for (const QString& control :
       {u"transformButton"_s, u"clearButton"_s, u"exitButton"_s, u"textLine"_s}) {
    QTest::newRow(qPrintable(control + u", Enter"_s)) << control << false;
    QTest::newRow(qPrintable(control + u", keypad Enter"_s)) << control << true;
  }
}

// Enter, on the main keys or the keypad, presses the push button that has the focus, as Space
// does; in the input line it does nothing.
void FormTest::enterPressesTheFocusedButton() {
  QFETCH(QString, control);
  QFETCH(bool, keypad);
  MainWindow& form = *form_;
  const QString text = u"Hello wonderful world"_s;
  textLine(form)->setText(text);
  auto* focused = form.findChild<QWidget*>(control);
  QVERIFY(focused != nullptr);
  focused->setFocus();
  // Qt has separate codes for the two keys, Return on the main block and Enter on the keypad, and
  // the latter also arrives with the keypad modifier.
  QTest::keyClick(focused, keypad ? Qt::Key_Enter : Qt::Key_Return,
                  keypad ? Qt::KeypadModifier : Qt::NoModifier);

  const QString markup = firstMarkup(defaultRequest(Mode::FourColor, text));
  // The same three checks run for every control: each effect must appear for its own button and be
  // absent for the others. Markup is expected in the four-colour mode, since the window is still
  // in the mode it started in.
  QCOMPARE(markupLine(form)->text(), control == u"transformButton"_s ? markup : QString());
  QCOMPARE(textLine(form)->text(), control == u"clearButton"_s ? QString() : text);
  QCOMPARE(form.isVisible(), control != u"exitButton"_s);
}

void FormTest::newEmptiesBothLines() {
  MainWindow& form = *form_;
  transform(form, Mode::FourColor, u"Hello wonderful world"_s);
  // Noted before the button is pressed, because emptying the lines must leave both the clipboard
  // and the status bar message alone.
  const QString copied = clipboardText();
  const QString status = statusText(form);
  click(clearButton(form));
  QVERIFY(textLine(form)->text().isEmpty());
  QVERIFY(markupLine(form)->text().isEmpty());
  QVERIFY(hasFocus(textLine(form)));
  QCOMPARE(clipboardText(), copied);
  QCOMPARE(statusText(form), status);

  // With both lines empty already, only the focus moves.
  snippetsBox(form)->setFocus();
  // The focus was moved to the memo just before, so finding it in the input line afterwards shows
  // that the button moved it.
  click(clearButton(form));
  QVERIFY(textLine(form)->text().isEmpty());
  QVERIFY(hasFocus(textLine(form)));
}

void FormTest::snippetAppendsTheSelection_data() {
  QTest::addColumn<QString>("memo");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  QTest::newRow("three letters") << u"abcdef"_s << 0 << 3 << u"xy"_s << u"xyabc"_s;
  QTest::newRow("nothing selected") << u"abcdef"_s << 2 << 0 << u"xy"_s << u"xy"_s;
  // Positions count from 0, so start 1 and length 4 take the second to the fifth letter.
  QTest::newRow("into an empty line") << u"Привет"_s << 1 << 4 << QString() << u"риве"_s;
  QTest::newRow("spaces kept") << u"  a b  "_s << 0 << 7 << u"xy"_s << u"xy  a b  "_s;
  // From position 1, six characters are b, a line break, c, d, a line break and e. Each break
  // arrives in the input line as a carriage return and a line feed.
  QTest::newRow("across lines") << u"ab\ncd\nef"_s << 1 << 6 << u"xy"_s << u"xyb\r\ncd\r\ne"_s;
}

// The selection stays when the memo loses the focus, and the command does not take the focus.
void FormTest::snippetAppendsTheSelection() {
  QFETCH(QString, memo);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(QString, before);
  QFETCH(QString, after);
  MainWindow& form = *form_;
  snippetsBox(form)->setPlainText(memo);
  QTextCursor cursor = snippetsBox(form)->textCursor();
  // The first call moves both ends of the selection to the start; the second moves only the cursor
  // and keeps the anchor, which selects what lies between.
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  // The cursor taken above is a copy, so the selection reaches the memo only once it is set back.
  snippetsBox(form)->setTextCursor(cursor);
  textLine(form)->setText(before);
  markupLine(form)->setFocus();

  click(appendSnippetButton(form));
  QCOMPARE(textLine(form)->text(), after);
  // The text is copied out of the memo, not moved.
  QCOMPARE(snippetsBox(form)->toPlainText(), memo);
  QVERIFY(hasFocus(markupLine(form)));
}

void FormTest::exitClosesAtOnce() {
  click(exitButton(*form_));
  QVERIFY(!form_->isVisible());
  // No question is asked before closing.
  QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// The dialog opens on the colour last accepted in any command, never on the clicked panel's.
void FormTest::colourDialogOpensOnTheLastAcceptedColour() {
  MainWindow& form = *form_;
  const QColor green(0, 128, 0);

  chooseMode(form, Mode::ThreeColor);
  DialogVisit first;
  answerColorDialog(first, green, true);
  // The first dialog opens on black although this panel is red, because no colour has been
  // accepted yet.
  click(stopPanels(form, Mode::ThreeColor).at(0));
  QVERIFY(first.opened);
  QCOMPARE(first.openedOn, QColor(Qt::black));
  QCOMPARE(code(stopPanels(form, Mode::ThreeColor).at(0)->color()), u"008000"_s);

  chooseMode(form, Mode::FourColor);
  DialogVisit cancelled;
  answerColorDialog(cancelled, Qt::magenta, false);
  click(stopPanels(form, Mode::FourColor).at(2));
  // The colour accepted on the three-colour page carries over to this one, and the cancelled
  // dialog leaves the panel yellow.
  QCOMPARE(cancelled.openedOn, green);
  QCOMPARE(code(stopPanels(form, Mode::FourColor).at(2)->color()), u"FFFF00"_s);

  DialogVisit again;
  answerColorDialog(again, Qt::blue, false);
  click(stopPanels(form, Mode::FourColor).at(2));
  // The second visit shows that cancelling did not make magenta the remembered colour.
  QCOMPARE(again.openedOn, green);

  DialogVisit background;
  answerColorDialog(background, Qt::white, false);
  // The background button shares the same remembered colour, so it too opens on green.
  click(pickBackgroundButton(form));
  QVERIFY(background.opened);
  QCOMPARE(background.openedOn, green);
}

// Custom colours defined before OK are there next time; those defined before Cancel are not.
// Qt's own table, shared with other programs, is left as it was.
void FormTest::colourDialogKeepsCustomColoursOnlyOnOk() {
  MainWindow& form = *form_;
  // Noted before any dialog opens, to show later that Qt's own table was put back after each
  // visit.
  const QColor outside = QColorDialog::customColor(0);
  const QColor kept(10, 20, 30);
  const QColor dropped(200, 100, 50);
  chooseMode(form, Mode::TwoColor);

  DialogVisit first;
  answerColorDialog(first, kept, true, true);
  click(stopPanels(form, Mode::TwoColor).at(0));
  // The window's own table starts out white, whatever Qt's held before.
  QCOMPARE(first.firstCustom, QColor(Qt::white));
  QCOMPARE(QColorDialog::customColor(0), outside);

  DialogVisit second;
  answerColorDialog(second, dropped, false, true);
  click(stopPanels(form, Mode::TwoColor).at(1));
  // This dialog opened with the colour added before OK; its own addition is then cancelled.
  QCOMPARE(second.firstCustom, kept);

  DialogVisit third;
  answerColorDialog(third, Qt::black, false);
  click(stopPanels(form, Mode::TwoColor).at(1));
  // The slot still holds the colour kept from the first visit, so the one added before Cancel is
  // gone.
  QCOMPARE(third.firstCustom, kept);
  QCOMPARE(QColorDialog::customColor(0), outside);
}

void FormTest::colourDialogSitsAThirdDownTheScreen() {
  chooseMode(*form_, Mode::TwoColor);
  DialogVisit visit;
  answerColorDialog(visit, Qt::red, false);
  click(stopPanels(*form_, Mode::TwoColor).at(0));
  QVERIFY(visit.opened);
  const QRect area = visit.screenArea;
  const QRect dialog = visit.geometry;
  // The place is worked out before the window frame is known, so allow for the frame's width.
  QVERIFY(std::abs(dialog.left() - area.left() - (area.width() - dialog.width()) / 2) <= 4);
  // A third of the free height lies above the dialog: with 900 pixels of screen and a dialog of
  // 300, its top is (900 - 300) / 3 = 200 pixels down. Across, the free width is halved.
  QVERIFY(std::abs(dialog.top() - area.top() - (area.height() - dialog.height()) / 3) <= 4);
}

void FormTest::colourDialogGivesTheFocusBack() {
  MainWindow& form = *form_;
  chooseMode(form, Mode::TwoColor);
  textLine(form)->setFocus();
  // Both ways of closing the dialog are tried, since each must lead back to the same line.
  for (const bool accept : {true, false}) {
    DialogVisit visit;
    answerColorDialog(visit, Qt::cyan, accept);
    click(stopPanels(form, Mode::TwoColor).at(0));
    QVERIFY(visit.opened);
    // The window system reactivates the window in its own time, so both checks wait; the focus
    // returns to the line only with the active window.
    QTRY_VERIFY(form.isActiveWindow());
    QTRY_VERIFY(hasFocus(textLine(form)));
  }
}

// A panel given the colour of its partner makes a gradient between equal stops.
void FormTest::recolouredPanelsFeedTheTransform() {
  MainWindow& form = *form_;
  chooseMode(form, Mode::TwoColor);
  DialogVisit visit;
  answerColorDialog(visit, QColor(255, 0, 0), true);
  click(stopPanels(form, Mode::TwoColor).at(1));
  QCOMPARE(stopPanels(form, Mode::TwoColor).at(1)->color(),
           stopPanels(form, Mode::TwoColor).at(0)->color());

  const QString text = u"Hello world"_s;
  transform(form, Mode::TwoColor, text);
  tamrela::MarkupRequest request = defaultRequest(Mode::TwoColor, text);
  request.stops = {tamrela::Rgb{255, 0, 0}, tamrela::Rgb{255, 0, 0}};
  QCOMPARE(markupLine(form)->text(), firstMarkup(request));
  QVERIFY(!markupLine(form)->text().contains(u"0000FF"_s));
}

void FormTest::errorMessagesEndInAFullStop_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("without") << u"Cannot create file /x/y.htm"_s << u"Cannot create file /x/y.htm."_s;
  QTest::newRow("with") << u"Stream write error."_s << u"Stream write error."_s;
  // An ellipsis already ends in a full stop, so no fourth one is added.
  QTest::newRow("ellipsis") << u"Wait..."_s << u"Wait..."_s;
}

void FormTest::errorMessagesEndInAFullStop() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(withFullStop(message), shown);
}

// The moc output included after this line is needed because the Q_OBJECT class is declared in this
// source file and not in a header.
WINDOW_TEST_MAIN(FormTest)
#include "form_test.moc"
