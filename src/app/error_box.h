#pragma once

#include <QString>

class QWidget;

// The message as the error box shows it: with a full stop added when it does not end in one.
QString withFullStop(const QString& message);

// The title of the error box: the program file's name up to its first full stop.
QString applicationTitle();

// The program's one error box: the message with its full stop, the error icon and OK.
void showErrorBox(QWidget* parent, const QString& message);
