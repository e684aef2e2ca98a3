#include "app/copy_as_menu.h"

#include <memory>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>

#include "app/last_transform.h"
#include "markup/writing/destinations.h"
#include "markup/writing/formats.h"
#include "widgets/text_line.h"

QMenu* createMarkupLineMenu(TextLine* line, const LastTransform& last) {
  QMenu* menu = line->createStandardContextMenu();
  menu->addSeparator();
  QMenu* copyAs = menu->addMenu(QCoreApplication::translate("CopyAsMenu", "Копировать как"));
  copyAs->setObjectName(QStringLiteral("copyAsMenu"));
  // The entries copy the last transform, which the line shows until it is emptied.
  copyAs->setEnabled(!last.empty() && !line->text().isEmpty());
  // An entry for every format with a label in the engine's table, which holds its text (the
  // labels are literals, so their data ends in a NUL).
  for (const tamrela::FormatInfo& info : tamrela::kFormats) {
    if (info.menuLabel.empty()) continue;
    QAction* action =
        copyAs->addAction(QCoreApplication::translate("CopyAsMenu", info.menuLabel.data()));
    QObject::connect(action, &QAction::triggered, line, [&last, format = info.format] {
      tamrela::OutputFormat output;
      output.format = format;
      QGuiApplication::clipboard()->setText(QString::fromStdString(last.markupIn(output)));
    });
  }
  // Then every destination with a label in the engine's table: its format and colours, and what
  // it writes around the markup.
  for (const tamrela::DestinationInfo& info : tamrela::kDestinations) {
    if (info.menuLabel.empty()) continue;
    QAction* action =
        copyAs->addAction(QCoreApplication::translate("CopyAsMenu", info.menuLabel.data()));
    QObject::connect(action, &QAction::triggered, line, [&last, &info] {
      tamrela::OutputFormat output;
      output.format = info.format;
      output.terminalColors = info.colors;
      QGuiApplication::clipboard()->setText(
          QString::fromStdString(tamrela::ForDestination(info, last.markupIn(output))));
    });
  }
  return menu;
}

void useMarkupLineMenu(TextLine* line, const LastTransform& last) {
  line->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(line, &TextLine::customContextMenuRequested, line,
                   [line, &last](const QPoint& place) {
                     const std::unique_ptr<QMenu> menu(createMarkupLineMenu(line, last));
                     menu->exec(line->mapToGlobal(place));
                   });
}
