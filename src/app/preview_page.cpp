#include "app/preview_page.h"

#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

void PreviewPage::setBackgroundPage(const QString& background) {
  lines_ = {u"<body bgcolor="_s + background + u"></body>"_s};
}

void PreviewPage::setMarkupPage(const QString& background, const QString& markup) {
  lines_ = {u"<body bgcolor="_s + background + u">"_s, markup, u"</body>"_s};
}

QByteArray PreviewPage::toBytes() const {
  QByteArray bytes;
  for (const QString& line : lines_) bytes += line.toUtf8() + "\r\n";
  return bytes;
}

void PreviewPage::saveToFile(const QString& path) const {
  const auto fail = [&path] {
    throw std::runtime_error(
        (u"Cannot create file "_s + QDir::toNativeSeparators(path)).toStdString());
  };
  if (!QDir().mkpath(QFileInfo(path).absolutePath())) fail();
  QSaveFile file(path);
  // Unbuffered, so that a write cut short (a full disk) shows in the count write() returns: a
  // buffered save can lose that error and still commit the cut page.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail();
  const QByteArray bytes = toBytes();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();  // the temporary file goes with `file`
    fail();
  }
  if (!file.commit()) fail();
}

QString previewFilePath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
         u"/tamrela-test.htm"_s;
}
