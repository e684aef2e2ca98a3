#pragma once

// How the window reports an error: the same one box for every command.

#include <QString>

class QWidget;

// The message as the error box shows it: with a full stop added when it does not end in one.
QString withFullStop(const QString& message);

// The program's one error box: the message with its full stop, the error icon and OK, under the
// program file's name up to its first full stop.
void showErrorBox(QWidget* parent, const QString& message);
