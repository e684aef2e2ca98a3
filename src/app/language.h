#pragma once

// The language of the window's texts, read from the environment, and the translations it takes.

#include <QProcessEnvironment>

class QCoreApplication;
class QTranslator;

// The languages the window's own texts come in: Russian, in which they are written, and English.
enum class WindowLanguage { Russian, English };

// The language the user asks for, read from the environment as gettext reads it: LANGUAGE, a
// colon-separated list of preferences, decides when it is set (its first entry naming Russian or
// English; none of them means Russian); otherwise the first of LC_ALL, LC_MESSAGES and LANG that
// is set. English is a value whose language part (before "_", "." or "@") is "en"; everything
// else, the C and POSIX locales and an empty environment included, is Russian.
WindowLanguage requestedLanguage(const QProcessEnvironment& environment);

// Loads the translation of the window's own texts into `translator`; false for Russian, which
// needs none, and when the translation is missing.
bool loadWindowTranslation(QTranslator& translator, WindowLanguage language);

// Installs into the application the translations for the user's language: Qt's own (its standard
// dialogs, context menus and buttons, and the web engine's), and the window's when English is
// asked for. Call it once, after the application exists and before any window is made.
void installTranslations(QCoreApplication& application);
