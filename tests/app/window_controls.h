#pragma once

// The window's controls as the tests, the screenshot tool and the benchmarks reach them: by the
// object names the window gives them, as a user's tools (accessibility, scripts) would.

#include <QCheckBox>
#include <QComboBox>
#include <QLatin1StringView>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineView>

#include "app/arrow_spin_box.h"
#include "app/button_tab_widget.h"
#include "app/color_panel.h"
#include "app/main_window.h"
#include "app/radio_group.h"
#include "markup/coloring/modes.h"
#include "widgets/text_line.h"

namespace window_controls {

// The window's control of that name; a missing one ends the program, since every check after it
// would fail for the same reason.
template <typename Control>
Control* find(const MainWindow& form, QLatin1StringView name) {
  auto* control = form.findChild<Control*>(name);
  if (control == nullptr) qFatal("the window has no control named %s", name.data());
  return control;
}

}  // namespace window_controls

inline QPushButton* exitButton(const MainWindow& form) {
  return window_controls::find<QPushButton>(form, QLatin1StringView("exitButton"));
}
inline QPlainTextEdit* snippetsBox(const MainWindow& form) {
  return window_controls::find<QPlainTextEdit>(form, QLatin1StringView("snippetsBox"));
}
inline QToolButton* appendSnippetButton(const MainWindow& form) {
  return window_controls::find<QToolButton>(form, QLatin1StringView("appendSnippetButton"));
}
inline QComboBox* faceBox(const MainWindow& form) {
  return window_controls::find<QComboBox>(form, QLatin1StringView("faceBox"));
}
inline ArrowSpinBox* sizeBox(const MainWindow& form) {
  return window_controls::find<ArrowSpinBox>(form, QLatin1StringView("sizeBox"));
}
inline QCheckBox* italicBox(const MainWindow& form) {
  return window_controls::find<QCheckBox>(form, QLatin1StringView("italicBox"));
}
inline QCheckBox* boldBox(const MainWindow& form) {
  return window_controls::find<QCheckBox>(form, QLatin1StringView("boldBox"));
}
inline ButtonTabWidget* modeTabs(const MainWindow& form) {
  return window_controls::find<ButtonTabWidget>(form, QLatin1StringView("modeTabs"));
}
inline TextLine* textLine(const MainWindow& form) {
  return window_controls::find<TextLine>(form, QLatin1StringView("textLine"));
}
inline TextLine* markupLine(const MainWindow& form) {
  return window_controls::find<TextLine>(form, QLatin1StringView("markupLine"));
}
inline QPushButton* clearButton(const MainWindow& form) {
  return window_controls::find<QPushButton>(form, QLatin1StringView("clearButton"));
}
inline QPushButton* transformButton(const MainWindow& form) {
  return window_controls::find<QPushButton>(form, QLatin1StringView("transformButton"));
}
inline QToolButton* pickBackgroundButton(const MainWindow& form) {
  return window_controls::find<QToolButton>(form, QLatin1StringView("pickBackgroundButton"));
}
inline QToolButton* showBackgroundButton(const MainWindow& form) {
  return window_controls::find<QToolButton>(form, QLatin1StringView("showBackgroundButton"));
}
inline RadioGroup* schemeGroup(const MainWindow& form) {
  return window_controls::find<RadioGroup>(form, QLatin1StringView("schemeGroup"));
}

// Null until the window's first paint, and where the web engine cannot start (a note then
// stands in the preview's place).
inline QWebEngineView* previewView(const MainWindow& form) {
  return form.findChild<QWebEngineView*>(QLatin1StringView("previewView"));
}

// The colour stops and the limit boxes of a mode's page, in order; none for the spectrum. A mode's
// page is the tab of the mode's number.
inline QList<ColorPanel*> stopPanels(const MainWindow& form, tamrela::Mode mode) {
  return modeTabs(form)->widget(static_cast<int>(mode))->findChildren<ColorPanel*>();
}
inline QList<ArrowSpinBox*> limitBoxes(const MainWindow& form, tamrela::Mode mode) {
  return modeTabs(form)->widget(static_cast<int>(mode))->findChildren<ArrowSpinBox*>();
}
