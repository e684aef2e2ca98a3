#include "app/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

QString applicationTitle() {
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName().section(u'.', 0, 0);
}

}  // namespace

QString withFullStop(const QString& message) {
  return message.endsWith(u'.') ? message : message + u'.';
}

void showErrorBox(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, applicationTitle(), withFullStop(message));
}
