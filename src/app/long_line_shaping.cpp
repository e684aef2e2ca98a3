#include "app/long_line_shaping.h"

#include <QFont>
#include <QLineEdit>

namespace long_line_shaping {

namespace {

// Whether the character may need shaping to show right. Only scripts whose letters stand alone
// (Latin, Greek, Cyrillic) and the common punctuation and symbols go without; within them, marks
// (accents, variation selectors, keycaps) are placed on their base and the joiners join, so they
// keep shaping on too. Everything else, emoji and flags beyond the Basic Multilingual Plane
// included, is shaped as usual.
bool needsShaping(QChar character) {
  const char16_t code = character.unicode();
  if (code < 0x0300) return false;                                // Latin up to the combining marks
  const bool standAlone = (code >= 0x0370 && code <= 0x052F)      // Greek, Cyrillic
                          || (code >= 0x1E00 && code <= 0x1FFF)   // more Latin and Greek
                          || (code >= 0x2000 && code <= 0x2BFF);  // punctuation, symbols
  return !standAlone || character.isMark() || code == 0x200C || code == 0x200D;
}

}  // namespace

bool canSkipShaping(const QString& text) {
  if (text.size() <= kLongText) return false;
  for (const QChar character : text)
    if (needsShaping(character)) return false;
  return true;
}

}  // namespace long_line_shaping

void skipShapingOfLongPlainText(QLineEdit* line) {
  QObject::connect(line, &QLineEdit::textChanged, line, [line](const QString& text) {
    QFont font = line->font();
    const bool skip = long_line_shaping::canSkipShaping(text);
    if (((font.styleStrategy() & QFont::PreferNoShaping) != 0) == skip) return;
    font.setStyleStrategy(
        skip ? QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping)
             : QFont::StyleStrategy(font.styleStrategy() & ~QFont::PreferNoShaping));
    line->setFont(font);
  });
}
