#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QWebEngineView>

#include "app/arrow_spin_box.h"
#include "app/color_panel.h"
#include "app/error_box.h"
#include "app/radio_group.h"
#include "window_test_support.h"

using namespace window_test;
using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

const QString kGreeting = u"Вас приветствует создатель Тамрелы"_s;
const QString kUserClipboard = u"what the user had on the clipboard"_s;

// Whether the keyboard focus is in the control (or in a part of it, such as a spin box's text).
bool hasFocus(QWidget* control) {
  QWidget* focused = QApplication::focusWidget();
  return focused != nullptr && (focused == control || control->isAncestorOf(focused));
}

// The named control the focus is in.
QString focusedControlName() {
  for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
       widget = widget->parentWidget()) {
    const QString name = widget->objectName();
    if (!name.isEmpty() && !name.startsWith(u"qt_"_s)) return name;
  }
  return {};
}

// A text of `length` characters mixing Cyrillic, Latin, digits and spaces.
QString longText(int length) {
  const QString pattern = u"Тамрела радует глаз, rainbow 2024! "_s;
  QString text;
  text.reserve(length);
  while (text.size() < length) text += pattern;
  text.truncate(length);
  return text;
}

// Presses a colour panel (or any clickable control) with the mouse.
void click(QWidget* control) {
  QTest::mouseClick(control, Qt::LeftButton);
}

// What the colour dialog showed when it opened.
struct DialogVisit {
  bool opened = false;
  QColor openedOn;
  QRect geometry;
  QRect screenArea;
  QColor firstCustom;
};

// Answers the next colour dialog: records it, picks `color` (and adds it to the custom colours
// when asked), then presses OK or Cancel.
void answerColorDialog(DialogVisit& visit, QColor color, bool accept, bool addCustom = false) {
  whenDialogOpens<QColorDialog>([&visit, color, accept, addCustom](QColorDialog* dialog) {
    visit.opened = true;
    visit.openedOn = dialog->currentColor();
    visit.geometry = dialog->frameGeometry();
    visit.screenArea = dialog->screen()->availableGeometry();
    visit.firstCustom = QColorDialog::customColor(0);
    dialog->setCurrentColor(color);
    if (addCustom) {
      for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text().contains(u"Custom"_s)) button->click();
    }
    if (accept) {
      dialog->accept();
    } else {
      dialog->reject();
    }
  });
}

QString code(tamrela::ColorValue color) {
  return QString::fromStdString(tamrela::ColorToHtmlCode(color));
}

}  // namespace

class FormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startsAsDesigned();
  void panelsStartInTheirColours_data();
  void panelsStartInTheirColours();
  void limitBoxesHoldTheirRanges_data();
  void limitBoxesHoldTheirRanges();
  void hintsAreShown_data();
  void hintsAreShown();
  void controlsLieInsideTheirParents();
  void captionsAreNotClipped();
  void tabWalksTheWindowInOrder();
  void modeButtonsSwitchTheMode();

  void transformFillsTheOutputLine_data();
  void transformFillsTheOutputLine();
  void shortTextIsRefused_data();
  void shortTextIsRefused();
  void emptyInputDoesNothing();
  void styleComesFromTheControls_data();
  void styleComesFromTheControls();
  void typedFaceNamingNoEntryGivesNoFace();
  void spinBoxTextCannotBeTyped();
  void longTextTransformsWhole_data();
  void longTextTransformsWhole();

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
  std::unique_ptr<ScopedHome> home_;
  std::unique_ptr<TForm1> form_;
};

void FormTest::init() {
  home_ = std::make_unique<ScopedHome>();
  QApplication::clipboard()->setText(kUserClipboard);
  form_ = openWindow();
}

void FormTest::cleanup() {
  form_.reset();
  home_.reset();
}

void FormTest::startsAsDesigned() {
  TForm1& form = *form_;
  QCOMPARE(form.windowTitle(), u"Тамрела 4.1"_s);
  QCOMPARE(form.size(), QSize(348, 376));
  QCOMPARE(form.minimumSize(), form.maximumSize());
  QVERIFY(!form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(form.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  const QPoint screenCentre = form.screen()->availableGeometry().center();
  // Centred before the frame is known: off by at most the frame's width.
  QVERIFY((form.frameGeometry().center() - screenCentre).manhattanLength() <= 8);

  QCOMPARE(form.PageControl1->currentIndex(), 3);
  QCOMPARE(form.PageControl1->tabText(3), u"4 цвета"_s);
  QCOMPARE(form.RadioGroup2->item(form.RadioGroup2->itemIndex())->text(), u"Норма"_s);
  QCOMPARE(form.SpinEdit1->value(), 4);
  QCOMPARE(form.SpinEdit1->minimum(), 1);
  QCOMPARE(form.SpinEdit1->maximum(), 7);
  QCOMPARE(form.ComboBox1->currentText(), u"Times New Roman"_s);
  QCOMPARE(form.ComboBox1->currentIndex(), 12);
  QCOMPARE(form.ComboBox1->count(), 16);
  QVERIFY(!form.CheckBox1->isChecked());
  QVERIFY(form.CheckBox3->isChecked());
  QVERIFY(form.Edit1->text().isEmpty());
  QVERIFY(form.Edit2->text().isEmpty());
  QCOMPARE(form.statusText(), kGreeting);
  QCOMPARE(form.Memo1->toPlainText().split(u'\n').size(), 3);
  QVERIFY(hasFocus(form.SpinEdit1));
}

void FormTest::panelsStartInTheirColours_data() {
  QTest::addColumn<QString>("panel");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("colour");
  QTest::newRow("Panel1") << u"Panel1"_s << u"Начало"_s << u"FF0000"_s;
  QTest::newRow("Panel2") << u"Panel2"_s << u"Конец"_s << u"0000FF"_s;
  QTest::newRow("Panel3") << u"Panel3"_s << u"1"_s << u"FF0000"_s;
  QTest::newRow("Panel4") << u"Panel4"_s << u"2"_s << u"00FF00"_s;
  QTest::newRow("Panel5") << u"Panel5"_s << u"3"_s << u"0000FF"_s;
  QTest::newRow("Panel6") << u"Panel6"_s << u"1"_s << u"FF0000"_s;
  QTest::newRow("Panel7") << u"Panel7"_s << u"2"_s << u"00FF00"_s;
  QTest::newRow("Panel8") << u"Panel8"_s << u"3"_s << u"FFFF00"_s;
  QTest::newRow("Panel9") << u"Panel9"_s << u"4"_s << u"0000FF"_s;
}

void FormTest::panelsStartInTheirColours() {
  QFETCH(QString, panel);
  QFETCH(QString, caption);
  QFETCH(QString, colour);
  auto* found = form_->findChild<ColorPanel*>(panel);
  QVERIFY(found != nullptr);
  QCOMPARE(found->caption(), caption);
  QCOMPARE(code(found->color()), colour);
}

void FormTest::limitBoxesHoldTheirRanges_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<int>("maximum");
  QTest::newRow("two colours") << u"SpinEdit2"_s << 20;
  QTest::newRow("three colours, first") << u"SpinEdit3"_s << 10;
  QTest::newRow("three colours, second") << u"SpinEdit4"_s << 10;
  QTest::newRow("four colours, first") << u"SpinEdit5"_s << 6;
  QTest::newRow("four colours, second") << u"SpinEdit6"_s << 6;
  QTest::newRow("four colours, third") << u"SpinEdit7"_s << 6;
}

void FormTest::limitBoxesHoldTheirRanges() {
  QFETCH(QString, box);
  QFETCH(int, maximum);
  auto* found = form_->findChild<ArrowSpinBox*>(box);
  QVERIFY(found != nullptr);
  QCOMPARE(found->minimum(), 1);
  QCOMPARE(found->maximum(), maximum);
  QCOMPARE(found->value(), maximum);
  QCOMPARE(found->toolTip(), u"Максимальное количество промежуточных цветов при переливе"_s);
}

void FormTest::hintsAreShown_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("hint");
  QTest::newRow("exit") << u"Button3"_s << u"Закрыть..."_s;
  QTest::newRow("new") << u"BitBtn1"_s << u"Стереть"_s;
  QTest::newRow("transform") << u"BitBtn2"_s
                             << u"Трансформированный текст заносится сразу в буфер обмена"_s;
  QTest::newRow("snippet") << u"SpeedButton1"_s
                           << u"Занести выделенный в окошке текст в строку ниже"_s;
  QTest::newRow("memo")
      << u"Memo1"_s << u"Здесь можно оставить \"заготовки\" для быстрого заноса на трансформацию"_s;
  QTest::newRow("three-colour page") << u"TabSheet3"_s << u"текст должен быть от 6 символов"_s;
  QTest::newRow("four-colour page") << u"TabSheet4"_s << u"текст должен быть от 9 символов"_s;
}

void FormTest::hintsAreShown() {
  QFETCH(QString, control);
  QFETCH(QString, hint);
  auto* found = form_->findChild<QWidget*>(control);
  QVERIFY(found != nullptr);
  QCOMPARE(found->toolTip(), hint);
}

// Every control, on every mode page, is whole inside its parent: nothing is cut off by the page
// area the button tabs leave, nor by a label that grew to fit its text.
void FormTest::controlsLieInsideTheirParents() {
  for (int page = 0; page < form_->PageControl1->count(); ++page) {
    form_->PageControl1->setCurrentIndex(page);
    QApplication::processEvents();
    for (QWidget* control : form_->findChildren<QWidget*>()) {
      const QString name = control->objectName();
      if (name.isEmpty() || name.startsWith(u"qt_"_s) || !control->isVisible()) continue;
      const QWidget* parent = control->parentWidget();
      QVERIFY2(parent->rect().contains(control->geometry()),
               qPrintable(name + u" sticks out of "_s + parent->objectName()));
    }
  }
}

// With whatever face stands in for the design's, every caption fits the room its control gives it.
void FormTest::captionsAreNotClipped() {
  TForm1& form = *form_;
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

  for (QPushButton* button : {form.Button3, form.BitBtn1, form.BitBtn2}) {
    const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    QVERIFY(fits(button, textWidth(button, button->text()) + icon + 8, button->width()));
    QVERIFY(fits(button, button->fontMetrics().height(), button->height() - 2));
  }
  for (QCheckBox* box : {form.CheckBox1, form.CheckBox3}) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    QVERIFY(fits(box, textWidth(box, box->text()) + 2, room.width()));
  }
  form.PageControl1->setCurrentIndex(0);
  for (int item = 0; item < form.RadioGroup2->count(); ++item) {
    QRadioButton* radio = form.RadioGroup2->item(item);
    QStyleOptionButton option;
    option.initFrom(radio);
    option.text = radio->text();
    const QRect room =
        radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    QVERIFY(fits(radio, textWidth(radio, radio->text()) + 2, room.width()));
    QVERIFY(fits(radio, radio->fontMetrics().height(), radio->height()));
  }
  for (QGroupBox* group : form.findChildren<QGroupBox*>()) {
    QVERIFY(fits(group, textWidth(group, group->title()) + 12, group->width()));
  }
  for (QLabel* label : form.findChildren<QLabel*>()) {
    QVERIFY(fits(label, textWidth(label, label->text()), label->width()));
    QVERIFY(fits(label, label->fontMetrics().height(), label->height()));
  }
  for (ColorPanel* panel : form.findChildren<ColorPanel*>()) {
    QVERIFY(fits(panel, textWidth(panel, panel->caption()), panel->contentsRect().width()));
  }
  ButtonTabBar* bar = form.PageControl1->buttonBar();
  for (int tab = 0; tab < bar->count(); ++tab) {
    QVERIFY(fits(bar, textWidth(bar, bar->tabText(tab)) + 8, bar->buttonRect(tab).width()));
  }

  QStyleOptionComboBox comboOption;
  comboOption.initFrom(form.ComboBox1);
  comboOption.editable = true;
  const QRect field = form.ComboBox1->style()->subControlRect(
      QStyle::CC_ComboBox, &comboOption, QStyle::SC_ComboBoxEditField, form.ComboBox1);
  QVERIFY(fits(form.ComboBox1, textWidth(form.ComboBox1, u"Times New Roman"_s), field.width()));

  for (QSpinBox* box : form.findChildren<ArrowSpinBox*>()) {
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.frame = box->hasFrame();
    option.subControls = QStyle::SC_SpinBoxEditField;
    const QRect edit =
        box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    QVERIFY(fits(box, textWidth(box, QString::number(box->maximum())), edit.width()));
  }
}

void FormTest::tabWalksTheWindowInOrder() {
  form_->Button3->setFocus(Qt::TabFocusReason);
  const QStringList expected = {
      u"SpinEdit1"_s,    u"CheckBox1"_s, u"CheckBox3"_s, u"ComboBox1"_s,   u"Memo1"_s,
      u"PageControl1"_s, u"SpinEdit5"_s, u"SpinEdit6"_s, u"SpinEdit7"_s,   u"Edit1"_s,
      u"Edit2"_s,        u"BitBtn1"_s,   u"BitBtn2"_s,   u"WebBrowser1"_s, u"Button3"_s,
  };
  for (const QString& next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The web view hands the focus back from its own process, so that step takes a moment.
    QTRY_COMPARE(focusedControlName(), next);
  }
}

void FormTest::modeButtonsSwitchTheMode() {
  for (const Mode mode : {Mode::Spectrum, Mode::ThreeColor, Mode::TwoColor, Mode::FourColor}) {
    chooseMode(*form_, mode);
    QCOMPARE(form_->PageControl1->currentIndex(), static_cast<int>(mode));
    QVERIFY(form_->PageControl1->currentWidget()->isVisible());
  }
}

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
  TForm1& form = *form_;
  transform(form, static_cast<Mode>(mode), text);

  const QString expected = firstMarkup(defaultRequest(static_cast<Mode>(mode), text));
  QCOMPARE(form.Edit2->text(), expected);
  QVERIFY(hasFocus(form.Edit2));
  QCOMPARE(form.Edit2->selectedText(), expected);
  QCOMPARE(form.Edit1->text(), text);
  if (copies) {
    QCOMPARE(clipboardText(), expected);
    QCOMPARE(form.statusText(), u"трансформация произведена успешно"_s);
  } else {
    QCOMPARE(clipboardText(), kUserClipboard);
    QCOMPARE(form.statusText(), kGreeting);
  }
}

void FormTest::shortTextIsRefused_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("accepted");
  QTest::addColumn<QString>("refused");
  QTest::addColumn<QString>("message");
  const QString six = u"пожайлуста введите больше символов (>=6)"_s;
  const QString nine = u"пожайлуста введите больше символов (>=9)"_s;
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
  TForm1& form = *form_;
  transform(form, static_cast<Mode>(mode), accepted);
  const QString previous = form.Edit2->text();
  QVERIFY(!previous.isEmpty());
  QApplication::clipboard()->setText(kUserClipboard);
  form.Edit2->setSelection(0, 5);

  transform(form, static_cast<Mode>(mode), refused);
  QCOMPARE(form.statusText(), message);
  QCOMPARE(form.Edit2->text(), previous);
  QCOMPARE(clipboardText(), kUserClipboard);
  QVERIFY(hasFocus(form.Edit1));
  // The refused text is selected, so typing a longer one replaces it.
  QCOMPARE(form.Edit1->selectedText(), refused);
}

void FormTest::emptyInputDoesNothing() {
  TForm1& form = *form_;
  for (const Mode mode : {Mode::Spectrum, Mode::TwoColor, Mode::ThreeColor, Mode::FourColor}) {
    chooseMode(form, mode);
    form.Edit2->setText(u"earlier output"_s);
    QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
    QCOMPARE(form.Edit2->text(), u"earlier output"_s);
    QCOMPARE(form.statusText(), kGreeting);
    QCOMPARE(clipboardText(), kUserClipboard);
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
  TForm1& form = *form_;
  // The arrow keys change the size; the spin box stops at its ends.
  for (int step = 0; step < std::abs(sizeSteps); ++step)
    QTest::keyClick(form.SpinEdit1, sizeSteps > 0 ? Qt::Key_Up : Qt::Key_Down);
  form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(face));
  if (form.CheckBox1->isChecked() != italic) click(form.CheckBox1);
  if (form.CheckBox3->isChecked() != bold) click(form.CheckBox3);

  const QString text = u"Hello wonderful world"_s;
  transform(form, Mode::TwoColor, text);
  tamrela::MarkupRequest request = defaultRequest(Mode::TwoColor, text);
  request.style = {std::clamp(4 + sizeSteps, 1, 7), face.toStdString(), italic, bold};
  QCOMPARE(form.Edit2->text(), firstMarkup(request));
  QVERIFY(form.Edit2->text().startsWith(opening));
}

// Text typed into the face list picks the entry it names exactly, or none; it is never added.
void FormTest::typedFaceNamingNoEntryGivesNoFace() {
  TForm1& form = *form_;
  QLineEdit* faceText = form.ComboBox1->lineEdit();
  retypeText(faceText, u"Papyrus"_s);
  QTest::keyClick(faceText, Qt::Key_Return);
  QCOMPARE(form.ComboBox1->count(), 16);

  transform(form, Mode::TwoColor, u"Hello"_s);
  QVERIFY2(form.Edit2->text().startsWith(u"<B><font size=4 face=\"\">"_s),
           qPrintable(form.Edit2->text().left(40)));

  retypeText(faceText, u"Tahoma"_s);
  QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
  QVERIFY(form.Edit2->text().startsWith(u"<B><font size=4 face=\"Tahoma\">"_s));
  QCOMPARE(form.ComboBox1->count(), 16);
}

void FormTest::spinBoxTextCannotBeTyped() {
  TForm1& form = *form_;
  chooseMode(form, Mode::TwoColor);
  form.SpinEdit2->setFocus();
  QTest::keyClicks(form.SpinEdit2, "5");
  QCOMPARE(form.SpinEdit2->value(), 20);
  QTest::keyClick(form.SpinEdit2, Qt::Key_Up);
  QCOMPARE(form.SpinEdit2->value(), 20);
  QTest::keyClick(form.SpinEdit2, Qt::Key_Down);
  QCOMPARE(form.SpinEdit2->value(), 19);
  QTest::keyClick(form.SpinEdit2, Qt::Key_Backspace);
  QTest::keyClick(form.SpinEdit2, Qt::Key_Tab);
  QCOMPARE(form.SpinEdit2->value(), 19);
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
  TForm1& form = *form_;
  const QString text = longText(100000);
  chooseMode(form, static_cast<Mode>(mode));
  QApplication::clipboard()->setText(text);
  form.Edit1->setFocus();
  QTest::keySequence(form.Edit1, QKeySequence::Paste);
  QCOMPARE(form.Edit1->text(), text);
  QApplication::clipboard()->setText(kUserClipboard);

  QTest::mouseClick(form.BitBtn2, Qt::LeftButton);
  const QString expected = firstMarkup(defaultRequest(static_cast<Mode>(mode), text));
  QCOMPARE(form.Edit2->text().size(), expected.size());
  QCOMPARE(form.Edit2->text(), expected);
  QCOMPARE(form.Edit2->selectedText().size(), expected.size());
  if (mode >= 2) QCOMPARE(clipboardText(), expected);
}

void FormTest::newEmptiesBothLines() {
  TForm1& form = *form_;
  transform(form, Mode::FourColor, u"Hello wonderful world"_s);
  const QString copied = clipboardText();
  const QString status = form.statusText();
  click(form.BitBtn1);
  QVERIFY(form.Edit1->text().isEmpty());
  QVERIFY(form.Edit2->text().isEmpty());
  QVERIFY(hasFocus(form.Edit1));
  QCOMPARE(clipboardText(), copied);
  QCOMPARE(form.statusText(), status);

  // With both lines empty already, only the focus moves.
  form.Memo1->setFocus();
  click(form.BitBtn1);
  QVERIFY(form.Edit1->text().isEmpty());
  QVERIFY(hasFocus(form.Edit1));
}

void FormTest::snippetAppendsTheSelection_data() {
  QTest::addColumn<QString>("memo");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("length");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("after");
  QTest::newRow("three letters") << u"abcdef"_s << 0 << 3 << u"xy"_s << u"xyabc"_s;
  QTest::newRow("nothing selected") << u"abcdef"_s << 2 << 0 << u"xy"_s << u"xy"_s;
  QTest::newRow("into an empty line") << u"Привет"_s << 1 << 4 << QString() << u"риве"_s;
  QTest::newRow("spaces kept") << u"  a b  "_s << 0 << 7 << u"xy"_s << u"xy  a b  "_s;
  QTest::newRow("across lines") << u"ab\ncd\nef"_s << 1 << 6 << u"xy"_s << u"xyb\r\ncd\r\ne"_s;
}

// The selection stays when the memo loses the focus, and the command does not take the focus.
void FormTest::snippetAppendsTheSelection() {
  QFETCH(QString, memo);
  QFETCH(int, start);
  QFETCH(int, length);
  QFETCH(QString, before);
  QFETCH(QString, after);
  TForm1& form = *form_;
  form.Memo1->setPlainText(memo);
  QTextCursor cursor = form.Memo1->textCursor();
  cursor.setPosition(start);
  cursor.setPosition(start + length, QTextCursor::KeepAnchor);
  form.Memo1->setTextCursor(cursor);
  form.Edit1->setText(before);
  form.Edit2->setFocus();

  click(form.SpeedButton1);
  QCOMPARE(form.Edit1->text(), after);
  QCOMPARE(form.Memo1->toPlainText(), memo);
  QVERIFY(hasFocus(form.Edit2));
}

void FormTest::exitClosesAtOnce() {
  click(form_->Button3);
  QVERIFY(!form_->isVisible());
  QVERIFY(QApplication::activeModalWidget() == nullptr);
}

// The dialog opens on the colour last accepted in any command, never on the clicked panel's.
void FormTest::colourDialogOpensOnTheLastAcceptedColour() {
  TForm1& form = *form_;
  const QColor green(0, 128, 0);

  chooseMode(form, Mode::ThreeColor);
  DialogVisit first;
  answerColorDialog(first, green, true);
  click(form.Panel3);
  QVERIFY(first.opened);
  QCOMPARE(first.openedOn, QColor(Qt::black));
  QCOMPARE(code(form.Panel3->color()), u"008000"_s);

  chooseMode(form, Mode::FourColor);
  DialogVisit cancelled;
  answerColorDialog(cancelled, Qt::magenta, false);
  click(form.Panel8);
  QCOMPARE(cancelled.openedOn, green);
  QCOMPARE(code(form.Panel8->color()), u"FFFF00"_s);

  DialogVisit again;
  answerColorDialog(again, Qt::blue, false);
  click(form.Panel8);
  QCOMPARE(again.openedOn, green);

  DialogVisit background;
  answerColorDialog(background, Qt::white, false);
  click(form.SpeedButton2);
  QVERIFY(background.opened);
  QCOMPARE(background.openedOn, green);
}

// Custom colours defined before OK are there next time; those defined before Cancel are not.
// Qt's own table, shared with other programs, is left as it was.
void FormTest::colourDialogKeepsCustomColoursOnlyOnOk() {
  TForm1& form = *form_;
  const QColor outside = QColorDialog::customColor(0);
  const QColor kept(10, 20, 30);
  const QColor dropped(200, 100, 50);
  chooseMode(form, Mode::TwoColor);

  DialogVisit first;
  answerColorDialog(first, kept, true, true);
  click(form.Panel1);
  QCOMPARE(first.firstCustom, QColor(Qt::white));
  QCOMPARE(QColorDialog::customColor(0), outside);

  DialogVisit second;
  answerColorDialog(second, dropped, false, true);
  click(form.Panel2);
  QCOMPARE(second.firstCustom, kept);

  DialogVisit third;
  answerColorDialog(third, Qt::black, false);
  click(form.Panel2);
  QCOMPARE(third.firstCustom, kept);
  QCOMPARE(QColorDialog::customColor(0), outside);
}

void FormTest::colourDialogSitsAThirdDownTheScreen() {
  chooseMode(*form_, Mode::TwoColor);
  DialogVisit visit;
  answerColorDialog(visit, Qt::red, false);
  click(form_->Panel1);
  QVERIFY(visit.opened);
  const QRect area = visit.screenArea;
  const QRect dialog = visit.geometry;
  // The place is worked out before the window frame is known, so allow for the frame's width.
  QVERIFY(std::abs(dialog.left() - area.left() - (area.width() - dialog.width()) / 2) <= 4);
  QVERIFY(std::abs(dialog.top() - area.top() - (area.height() - dialog.height()) / 3) <= 4);
}

void FormTest::colourDialogGivesTheFocusBack() {
  TForm1& form = *form_;
  chooseMode(form, Mode::TwoColor);
  form.Edit1->setFocus();
  for (const bool accept : {true, false}) {
    DialogVisit visit;
    answerColorDialog(visit, Qt::cyan, accept);
    click(form.Panel1);
    QVERIFY(visit.opened);
    QTRY_VERIFY(form.isActiveWindow());
    QTRY_VERIFY(hasFocus(form.Edit1));
  }
}

// A panel given the colour of its partner makes a gradient between equal stops.
void FormTest::recolouredPanelsFeedTheTransform() {
  TForm1& form = *form_;
  chooseMode(form, Mode::TwoColor);
  DialogVisit visit;
  answerColorDialog(visit, QColor(255, 0, 0), true);
  click(form.Panel2);
  QCOMPARE(form.Panel2->color(), form.Panel1->color());

  const QString text = u"Hello world"_s;
  transform(form, Mode::TwoColor, text);
  tamrela::MarkupRequest request = defaultRequest(Mode::TwoColor, text);
  request.stops = {tamrela::RgbColor(255, 0, 0), tamrela::RgbColor(255, 0, 0)};
  QCOMPARE(form.Edit2->text(), firstMarkup(request));
  QVERIFY(!form.Edit2->text().contains(u"0000FF"_s));
}

void FormTest::errorMessagesEndInAFullStop_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  QTest::newRow("without") << u"Cannot create file /x/y.htm"_s << u"Cannot create file /x/y.htm."_s;
  QTest::newRow("with") << u"Stream write error."_s << u"Stream write error."_s;
  QTest::newRow("ellipsis") << u"Wait..."_s << u"Wait..."_s;
}

void FormTest::errorMessagesEndInAFullStop() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  QCOMPARE(withFullStop(message), shown);
}

WINDOW_TEST_MAIN(FormTest)
#include "form_test.moc"
