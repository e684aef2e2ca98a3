#pragma once

// The pages of the mode tabs: one row per tab, the mode it colours with and the controls that
// set that mode's colours.

#include <vector>

#include <QList>

#include "markup/coloring/modes.h"

class ArrowSpinBox;
class ColorPanel;
class RadioGroup;
class QWidget;

struct ModeControls {
  tamrela::Mode mode;
  // A transform in this mode puts its markup on the clipboard too: the three- and four-colour
  // modes, as the window always has.
  bool copiesMarkup = false;
  QWidget* page = nullptr;
  RadioGroup* schemes = nullptr;     // the spectrum page's only
  QList<ColorPanel*> stops = {};     // the gradient pages' colour stops, in order
  QList<ArrowSpinBox*> limits = {};  // and the limit of each transition between them
};

// One page per tab, in the order the tabs stand, with its controls named and in place; the
// values they show are the window's to set.
std::vector<ModeControls> makeModePages();

// Shows the mode's default stops and limits, and on the spectrum page the scheme.
void showModeDefaults(const ModeControls& mode, int scheme);

// The caption of the mode's tab, which the gradient pages' group boxes repeat.
QString modeCaption(tamrela::Mode mode);
