#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace {

// The language part of a locale name: "en" of "en_GB.UTF-8@euro", "C" of "C.UTF-8".
QString languagePart(const QString& locale) {
  return locale.section(QRegularExpression(u"[_.@]"_s), 0, 0);
}

std::optional<WindowLanguage> languageNamed(const QString& locale) {
  const QString language = languagePart(locale.trimmed());
  if (language == u"en"_s) return WindowLanguage::English;
  if (language == u"ru"_s) return WindowLanguage::Russian;
  return std::nullopt;
}

}  // namespace

WindowLanguage requestedLanguage(const QProcessEnvironment& environment) {
  if (const QString preferences = environment.value(u"LANGUAGE"_s); !preferences.isEmpty()) {
    for (const QString& entry : preferences.split(u':', Qt::SkipEmptyParts))
      if (const std::optional<WindowLanguage> language = languageNamed(entry)) return *language;
    return WindowLanguage::Russian;
  }
  for (const QString& variable : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANG"_s}) {
    if (const QString locale = environment.value(variable); !locale.isEmpty())
      return languageNamed(locale).value_or(WindowLanguage::Russian);
  }
  return WindowLanguage::Russian;
}

bool loadWindowTranslation(QTranslator& translator, WindowLanguage language) {
  return language == WindowLanguage::English && translator.load(u":/i18n/tamrela_en.qm"_s);
}

void installTranslations(QCoreApplication& application) {
  // Qt reads the user's languages from the same variables; the catalogues are Debian's
  // qt6-translations-l10n. "qt" brings the base modules' texts, "qtwebengine" the preview's.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  for (const QString& catalogue : {u"qt"_s, u"qtwebengine"_s}) {
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(), catalogue, u"_"_s, folder)) {
      QCoreApplication::installTranslator(translator);
    } else {
      delete translator;
    }
  }
  auto* own = new QTranslator(&application);
  if (loadWindowTranslation(*own, requestedLanguage(QProcessEnvironment::systemEnvironment()))) {
    QCoreApplication::installTranslator(own);
  } else {
    delete own;
  }
}
