// The window in the user's language: Qt's own dialogs and menus follow the desktop's language,
// the window's own texts are Russian, or English on an English desktop, and with no language
// set (the C locale) everything reads as it always has.
//
// The translations are chosen once per process, at start-up, so each desktop is a run of this
// program with --child and the environment of that desktop: the child opens the window, walks
// through its texts and the texts of the dialogs and menus it opens, and prints them.

#include <cstdio>
#include <cstring>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "app/language.h"
#include "app/preview_view.h"
#include "app/radio_group.h"
#include "window_test_support.h"

using namespace window_test;
using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

// One text the window showed: where it stood, and whether it is the window's own or Qt's.
struct ShownText {
  QString where;
  QString text;
  bool ownText = true;
};

void addOwn(QList<ShownText>& texts, const QString& where, const QString& text) {
  if (!text.isEmpty()) texts.append({where, text, true});
}

void addQt(QList<ShownText>& texts, const QString& where, const QString& text) {
  if (!text.isEmpty()) texts.append({where, text, false});
}

void addMenu(QList<ShownText>& texts, const QString& where, QMenu* menu) {
  for (const QAction* action : menu->actions())
    if (!action->isSeparator()) addQt(texts, where, action->text());
  delete menu;
}

// Every text of the window as it opens: captions, hints, the memo, the tabs, the status, then the
// status after a refused and after a finished transform; and Qt's texts: the input line's and the
// preview's menus, and the colour dialog's title, buttons and labels.
QList<ShownText> windowTexts(MainWindow& form) {
  QList<ShownText> texts;
  addOwn(texts, u"title"_s, form.windowTitle());
  for (QWidget* widget : form.findChildren<QWidget*>()) {
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(u"qt_"_s)) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) addOwn(texts, name, button->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) addOwn(texts, name, label->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget)) addOwn(texts, name, group->title());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
      addOwn(texts, name, memo->toPlainText());
    addOwn(texts, name + u" hint"_s, widget->toolTip());
  }
  for (QAbstractButton* item : schemeGroup(form)->findChildren<QAbstractButton*>())
    addOwn(texts, u"scheme"_s, item->text());
  for (int tab = 0; tab < modeTabs(form)->count(); ++tab)
    addOwn(texts, u"mode tab"_s, modeTabs(form)->tabText(tab));

  transform(form, Mode::FourColor, u"ab"_s);
  addOwn(texts, u"status, refused"_s, statusText(form));
  transform(form, Mode::FourColor, u"abcdefghijk"_s);
  addOwn(texts, u"status, done"_s, statusText(form));

  addMenu(texts, u"input line's menu"_s, textLine(form)->createStandardContextMenu());
  if (auto* preview = qobject_cast<PreviewView*>(previewView(form)))
    addMenu(texts, u"preview's menu"_s, preview->createPreviewMenu());

  whenDialogOpens<QColorDialog>([&texts](QColorDialog* dialog) {
    addQt(texts, u"colour dialog"_s, dialog->windowTitle());
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
      addQt(texts, u"colour dialog's button"_s, button->text());
    for (const QLabel* label : dialog->findChildren<QLabel*>())
      addQt(texts, u"colour dialog's label"_s, label->text());
    dialog->reject();
  });
  QTest::mouseClick(pickBackgroundButton(form), Qt::LeftButton);
  return texts;
}

QString line(const ShownText& text) {
  QString escaped = text.text;
  escaped.replace(u'\\', u"\\\\"_s).replace(u'\n', u"\\n"_s).replace(u'\t', u"\\t"_s);
  return (text.ownText ? u"own\t"_s : u"qt\t"_s) + text.where + u'\t' + escaped;
}

QList<ShownText> parseTexts(const QString& output) {
  QList<ShownText> texts;
  for (const QString& row : output.split(u'\n', Qt::SkipEmptyParts)) {
    const QStringList fields = row.split(u'\t');
    if (fields.size() != 3) continue;
    QString text = fields.at(2);
    text.replace(u"\\n"_s, u"\n"_s).replace(u"\\t"_s, u"\t"_s).replace(u"\\\\"_s, u"\\"_s);
    texts.append({fields.at(1), text, fields.at(0) == u"own"_s});
  }
  return texts;
}

QStringList lines(const QList<ShownText>& texts, bool ownOnly) {
  QStringList result;
  for (const ShownText& text : texts)
    if (text.ownText || !ownOnly) result.append(line(text));
  return result;
}

// Sets each "NAME=value" of `variables` in `environment`.
void setVariables(QProcessEnvironment& environment, const QStringList& variables) {
  for (const QString& variable : variables)
    environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
}

// The texts of a child run on the desktop `environmentChanges` describes, each "NAME=value"
// setting a variable. Every language variable not named is removed.
QList<ShownText> textsOnDesktop(const QStringList& environmentChanges) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
    environment.remove(QString::fromLatin1(variable));
  setVariables(environment, environmentChanges);
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child.start(QCoreApplication::applicationFilePath(), {u"--child"_s});
  if (!child.waitForFinished(120000)) {
    child.kill();
    child.waitForFinished();
    qWarning("the child did not finish");
    return {};
  }
  if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
    qWarning("the child failed with status %d", child.exitCode());
    return {};
  }
  return parseTexts(QString::fromUtf8(child.readAllStandardOutput()));
}

// The texts of a window in this process, which installs no translation: the window as it has
// always been.
QList<ShownText> textsAsToday() {
  ScopedHome home;
  std::unique_ptr<MainWindow> form = openWindow();
  return windowTexts(*form);
}

const QRegularExpression kCyrillic(u"\\p{Cyrillic}"_s);
const QRegularExpression kLatinLetter(u"[A-Za-z]"_s);
const QRegularExpression kLetter(u"\\p{L}"_s);

// A text reads Russian when its words have no Latin letters, leaving aside a shortcut key after a
// tab ("Копировать\tCtrl+C"), the "HTML" of the colour codes and "OK", which Russian keeps.
bool readsRussian(const QString& text) {
  QString words = text.section(u'\t', 0, 0).remove(u"HTML"_s);
  if (words == u"OK"_s) words.clear();
  return !words.contains(kLatinLetter);
}

}  // namespace

class LanguageTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void languageFromTheEnvironment_data();
  void languageFromTheEnvironment();
  void windowWithoutALanguageIsAsToday_data();
  void windowWithoutALanguageIsAsToday();
  void ownTextsStayRussianInOtherLanguages_data();
  void ownTextsStayRussianInOtherLanguages();
  void qtTextsAreRussianOnARussianDesktop();
  void englishDesktopGetsAnEnglishWindow_data();
  void englishDesktopGetsAnEnglishWindow();

 private:
  QList<ShownText> today_;
};

void LanguageTest::initTestCase() {
  today_ = textsAsToday();
  QVERIFY(!today_.isEmpty());
  // The window of today: its own texts Russian, Qt's English.
  for (const ShownText& text : today_)
    if (text.ownText && text.text.contains(kCyrillic)) return;
  QFAIL("the window's texts are not Russian");
}

void LanguageTest::languageFromTheEnvironment_data() {
  QTest::addColumn<QStringList>("variables");
  QTest::addColumn<bool>("english");
  QTest::newRow("nothing set") << QStringList{} << false;
  QTest::newRow("C") << QStringList{u"LANG=C"_s} << false;
  QTest::newRow("C.UTF-8") << QStringList{u"LANG=C.UTF-8"_s} << false;
  QTest::newRow("POSIX") << QStringList{u"LC_ALL=POSIX"_s} << false;
  QTest::newRow("Russian") << QStringList{u"LANG=ru_RU.UTF-8"_s} << false;
  QTest::newRow("German") << QStringList{u"LANG=de_DE.UTF-8"_s} << false;
  QTest::newRow("US English") << QStringList{u"LANG=en_US.UTF-8"_s} << true;
  QTest::newRow("British English, euro") << QStringList{u"LANG=en_GB.UTF-8@euro"_s} << true;
  QTest::newRow("bare en") << QStringList{u"LANG=en"_s} << true;
  QTest::newRow("Middle English is not English") << QStringList{u"LANG=enm"_s} << false;
  QTest::newRow("empty LANG") << QStringList{u"LANG="_s} << false;
  QTest::newRow("messages over LANG")
      << QStringList{u"LANG=ru_RU.UTF-8"_s, u"LC_MESSAGES=en_US.UTF-8"_s} << true;
  QTest::newRow("messages Russian, LANG English")
      << QStringList{u"LANG=en_US.UTF-8"_s, u"LC_MESSAGES=ru_RU.UTF-8"_s} << false;
  QTest::newRow("LC_ALL over messages")
      << QStringList{u"LC_MESSAGES=en_US.UTF-8"_s, u"LC_ALL=C"_s} << false;
  QTest::newRow("LC_ALL English") << QStringList{u"LC_ALL=en_US.UTF-8"_s, u"LANG=ru_RU.UTF-8"_s}
                                  << true;
  QTest::newRow("LANGUAGE over everything")
      << QStringList{u"LANGUAGE=en"_s, u"LC_ALL=ru_RU.UTF-8"_s} << true;
  QTest::newRow("LANGUAGE Russian, LANG English")
      << QStringList{u"LANGUAGE=ru_RU"_s, u"LANG=en_US.UTF-8"_s} << false;
  QTest::newRow("LANGUAGE: first of ours decides")
      << QStringList{u"LANGUAGE=de:en_GB:ru"_s, u"LANG=de_DE.UTF-8"_s} << true;
  QTest::newRow("LANGUAGE: Russian before English")
      << QStringList{u"LANGUAGE=fr:ru:en"_s, u"LANG=en_US.UTF-8"_s} << false;
  QTest::newRow("LANGUAGE without ours")
      << QStringList{u"LANGUAGE=de:fr"_s, u"LANG=en_US"_s} << false;
  QTest::newRow("empty LANGUAGE is unset")
      << QStringList{u"LANGUAGE="_s, u"LANG=en_US.UTF-8"_s} << true;
}

void LanguageTest::languageFromTheEnvironment() {
  QFETCH(QStringList, variables);
  QFETCH(bool, english);
  QProcessEnvironment environment;
  setVariables(environment, variables);
  QCOMPARE(requestedLanguage(environment) == WindowLanguage::English, english);
}

void LanguageTest::windowWithoutALanguageIsAsToday_data() {
  QTest::addColumn<QStringList>("environment");
  QTest::newRow("no language variable") << QStringList{};
  QTest::newRow("LANG=C") << QStringList{u"LANG=C"_s};
  QTest::newRow("LC_ALL=POSIX") << QStringList{u"LC_ALL=POSIX"_s, u"LANG=ru_RU.UTF-8"_s};
}

// Every text, the window's and Qt's, exactly as it was before the window had translations.
void LanguageTest::windowWithoutALanguageIsAsToday() {
  QFETCH(QStringList, environment);
  QCOMPARE(lines(textsOnDesktop(environment), false), lines(today_, false));
}

void LanguageTest::ownTextsStayRussianInOtherLanguages_data() {
  QTest::addColumn<QStringList>("environment");
  QTest::newRow("Russian") << QStringList{u"LANG=ru_RU.UTF-8"_s};
  QTest::newRow("German") << QStringList{u"LANG=de_DE.UTF-8"_s};
  QTest::newRow("LANGUAGE Russian, LANG English")
      << QStringList{u"LANGUAGE=ru"_s, u"LANG=en_US.UTF-8"_s};
}

void LanguageTest::ownTextsStayRussianInOtherLanguages() {
  QFETCH(QStringList, environment);
  QCOMPARE(lines(textsOnDesktop(environment), true), lines(today_, true));
}

// On a Russian desktop Qt's menus and the colour dialog speak Russian too.
void LanguageTest::qtTextsAreRussianOnARussianDesktop() {
  const QList<ShownText> texts = textsOnDesktop({u"LANG=ru_RU.UTF-8"_s});
  QVERIFY(!texts.isEmpty());
  QStringList notRussian;
  int russianTexts = 0;
  for (const ShownText& text : texts) {
    if (text.ownText || !text.text.contains(kLetter)) continue;
    if (text.text.contains(kCyrillic)) ++russianTexts;
    if (!readsRussian(text.text)) notRussian.append(text.where + u": "_s + text.text);
  }
  QVERIFY(russianTexts >= 10);
  QVERIFY2(notRussian.isEmpty(), qPrintable(notRussian.join(u"; "_s)));
}

void LanguageTest::englishDesktopGetsAnEnglishWindow_data() {
  QTest::addColumn<QStringList>("environment");
  QTest::newRow("LANG") << QStringList{u"LANG=en_US.UTF-8"_s};
  QTest::newRow("LANGUAGE over a Russian LANG")
      << QStringList{u"LANGUAGE=en_GB:ru"_s, u"LANG=ru_RU.UTF-8"_s};
}

// Not a Cyrillic letter anywhere, and the captions read their English texts.
void LanguageTest::englishDesktopGetsAnEnglishWindow() {
  QFETCH(QStringList, environment);
  const QList<ShownText> texts = textsOnDesktop(environment);
  QCOMPARE(texts.size(), today_.size());
  QStringList russian;
  QMap<QString, QString> shown;
  for (const ShownText& text : texts) {
    if (text.text.contains(kCyrillic)) russian.append(text.where + u": "_s + text.text);
    shown.insert(text.where, text.text);
  }
  QVERIFY2(russian.isEmpty(), qPrintable(russian.join(u"; "_s)));
  QCOMPARE(shown.value(u"transformButton"_s), u"Transform"_s);
  QCOMPARE(shown.value(u"title"_s), u"Tamrela 4.1"_s);
  QCOMPARE(shown.value(u"status, done"_s), u"transformation done successfully"_s);
  QCOMPARE(shown.value(u"fourColorPage hint"_s), u"the text must be at least 9 characters long"_s);
}

int main(int argc, char* argv[]) {
  const bool child = argc >= 2 && std::strcmp(argv[1], "--child") == 0;
  drawPreviewInSoftware();
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  if (child) {
    installTranslations(application);
    ScopedHome home;
    std::unique_ptr<MainWindow> form = openWindow();
    for (const ShownText& text : windowTexts(*form)) std::puts(line(text).toUtf8().constData());
    return 0;
  }
  LanguageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "language_test.moc"
