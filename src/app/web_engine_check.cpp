#include "app/web_engine_check.h"

#include <algorithm>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// The places the engine looks for its helper process, in its order: only the path in
// QTWEBENGINEPROCESS_PATH when that is set.
QStringList helperProcessPlaces() {
  const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
  if (!fromEnvironment.isEmpty()) return {fromEnvironment};
  const QString name = u"/QtWebEngineProcess"_s;
  return {QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + name,
          QLibraryInfo::path(QLibraryInfo::BinariesPath) + name,
          QCoreApplication::applicationDirPath() + name};
}

// The folders the engine looks in for its resource pack: only QTWEBENGINE_RESOURCES_PATH when
// that is set.
QStringList resourceFolders() {
  const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINE_RESOURCES_PATH");
  if (!fromEnvironment.isEmpty()) return {fromEnvironment};
  const QString data = QLibraryInfo::path(QLibraryInfo::DataPath);
  return {data + u"/resources"_s, data, QCoreApplication::applicationDirPath(),
          QDir::homePath() + u"/."_s + QCoreApplication::applicationName()};
}

bool anyExists(const QStringList& paths) {
  return std::ranges::any_of(paths, [](const QString& path) { return QFileInfo::exists(path); });
}

// The engine turns its sandbox off when QTWEBENGINE_DISABLE_SANDBOX is set to anything, or when
// --no-sandbox comes in its flags or among the program's arguments after --webEngineArgs.
bool sandboxTurnedOff() {
  if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) return true;
  const QString noSandbox = u"--no-sandbox"_s;
  if (qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
          .split(u' ', Qt::SkipEmptyParts)
          .contains(noSandbox))
    return true;
  const QStringList arguments = QCoreApplication::arguments();
  const qsizetype engineArguments = arguments.indexOf(u"--webEngineArgs"_s);
  return engineArguments >= 0 && arguments.indexOf(noSandbox, engineArguments) > engineArguments;
}

}  // namespace

QString webEngineStartProblem() {
  if (const QStringList places = helperProcessPlaces(); !anyExists(places))
    return u"the web engine's helper process is missing (looked for "_s + places.join(u", "_s) +
           u")"_s;
  QStringList packs;
  for (const QString& folder : resourceFolders()) packs << folder + u"/qtwebengine_resources.pak"_s;
  if (!anyExists(packs))
    return u"the web engine's resources are missing (looked for "_s + packs.join(u", "_s) + u")"_s;
  if (geteuid() == 0 && !sandboxTurnedOff())
    return u"the web engine does not run as root with its sandbox on; "
           u"set QTWEBENGINE_DISABLE_SANDBOX=1 to run it without"_s;
  return {};
}
