#include "app/copy_as_menu.h"

#include <array>
#include <memory>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

#include "app/last_transform.h"

namespace {

struct FormatEntry {
  const char* label;  // a menu text: "&&" shows one ampersand
  tamrela::Format format;
};

// One entry per format of the engine's table but font, which the line already shows; the labels
// stay here, where Qt's translation tools find them.
constexpr auto kEntries = std::to_array<FormatEntry>({
    {QT_TRANSLATE_NOOP("CopyAsMenu", "HTML с CSS"), tamrela::Format::Html},
    {QT_TRANSLATE_NOOP("CopyAsMenu", "BBCode"), tamrela::Format::BbCode},
    {QT_TRANSLATE_NOOP("CopyAsMenu", "ANSI"), tamrela::Format::Ansi},
    {QT_TRANSLATE_NOOP("CopyAsMenu", "MiniMessage"), tamrela::Format::MiniMessage},
    {QT_TRANSLATE_NOOP("CopyAsMenu", "&&#RRGGBB"), tamrela::Format::Legacy},
});
static_assert(kEntries.size() + 1 == tamrela::kFormats.size(),
              "every format but font needs its entry in the copy-as menu");

}  // namespace

QMenu* createMarkupLineMenu(QLineEdit* line, const LastTransform& last) {
  QMenu* menu = line->createStandardContextMenu();
  menu->addSeparator();
  QMenu* copyAs = menu->addMenu(QCoreApplication::translate("CopyAsMenu", "Копировать как"));
  copyAs->setObjectName(QStringLiteral("copyAsMenu"));
  // The entries copy the last transform, which the line shows until it is emptied.
  copyAs->setEnabled(!last.empty() && !line->text().isEmpty());
  for (const FormatEntry& entry : kEntries) {
    QAction* action = copyAs->addAction(QCoreApplication::translate("CopyAsMenu", entry.label));
    QObject::connect(action, &QAction::triggered, line, [&last, format = entry.format] {
      tamrela::OutputFormat output;
      output.format = format;
      QGuiApplication::clipboard()->setText(QString::fromStdString(last.markupIn(output)));
    });
  }
  return menu;
}

void useMarkupLineMenu(QLineEdit* line, const LastTransform& last) {
  line->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(line, &QLineEdit::customContextMenuRequested, line,
                   [line, &last](const QPoint& place) {
                     const std::unique_ptr<QMenu> menu(createMarkupLineMenu(line, last));
                     menu->exec(line->mapToGlobal(place));
                   });
}
