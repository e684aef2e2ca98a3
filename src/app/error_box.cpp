#include "app/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

QString withFullStop(const QString& message) {
  return message.endsWith(u'.') ? message : message + u'.';
}

QString applicationTitle() {
  return QFileInfo(QCoreApplication::applicationFilePath()).fileName().section(u'.', 0, 0);
}

void showErrorBox(QWidget* parent, const QString& message) {
  QMessageBox::critical(parent, applicationTitle(), withFullStop(message));
}
