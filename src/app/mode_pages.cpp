#include "app/mode_pages.h"

#include <array>

#include <QRect>
#include <QSize>
#include <QWidget>

#include "app/arrow_spin_box.h"
#include "app/caption_group_box.h"
#include "app/color_panel.h"
#include "app/control_setup.h"
#include "app/main_window.h"
#include "app/radio_group.h"

using namespace Qt::StringLiterals;
using tamrela::Mode;

namespace {

// Where a gradient page's controls stand in its group box: the colour panels side by side from
// `firstPanel` every `panelStep` pixels, the limit boxes below them from `firstLimit` every
// `limitStep` pixels.
struct GradientPlaces {
  int firstPanel = 0;
  int panelStep = 0;
  int panelWidth = 0;
  int firstLimit = 0;
  int limitStep = 0;
};

// A tab of the mode row: its mode, the start of its object names ("twoColorPage",
// "twoColorStop1", "twoColorLimit1", ...) and, for a gradient, where its controls stand.
struct ModePage {
  Mode mode;
  const char* name;
  GradientPlaces places;
  bool copiesMarkup = false;  // see ModeControls
};

constexpr auto kModePages = std::to_array<ModePage>({
    {.mode = Mode::Spectrum, .name = "spectrum", .places = {}},
    {.mode = Mode::TwoColor, .name = "twoColor", .places = {24, 46, 43, 54, 0}},
    {.mode = Mode::ThreeColor,
     .name = "threeColor",
     .places = {16, 35, 35, 30, 40},
     .copiesMarkup = true},
    {.mode = Mode::FourColor,
     .name = "fourColor",
     .places = {7, 31, 30, 13, 37},
     .copiesMarkup = true},
});

// A page for each of the engine's window modes, in the order of the tabs, which is theirs.
static_assert(
    [] {
      std::size_t pages = 0;
      for (const tamrela::ModeTraits& traits : tamrela::kModeTable) {
        if (!traits.window) continue;
        if (pages >= kModePages.size() || kModePages[pages].mode != traits.mode) return false;
        ++pages;
      }
      return pages == kModePages.size();
    }(),
    "a tab for every one of the window's modes");

constexpr QRect kSchemeGroupPlace(5, 0, 143, 65);
constexpr QRect kGradientGroupPlace(8, 0, 137, 94);
constexpr QRect kLimitLabelPlace(35, 45, 66, 13);
constexpr int kPanelTop = 16;
constexpr int kPanelHeight = 30;
constexpr int kLimitTop = 64;
constexpr QSize kLimitBoxSize(37, 24);

QString controlName(const ModePage& row, const char* part, int number = 0) {
  const QString name = QString::fromLatin1(row.name) + QLatin1String(part);
  return number > 0 ? name + QString::number(number) : name;
}

// The two stops of the two-colour gradient are its two ends; more stops are numbered.
QString stopCaption(Mode mode, int index) {
  if (tamrela::StopCount(mode) == 2)
    return index == 0 ? MainWindow::tr("Начало") : MainWindow::tr("Конец");
  return QString::number(index + 1);
}

ModeControls createSpectrumPage(const ModePage& row) {
  ModeControls controls{.mode = row.mode, .copiesMarkup = row.copiesMarkup, .page = new QWidget};
  controls.page->setObjectName(controlName(row, "Page"));
  const QStringList schemes = {MainWindow::tr("Хаос"), MainWindow::tr("Тёмная"),
                               MainWindow::tr("Норма"), MainWindow::tr("Светлая"),
                               MainWindow::tr("Бледная")};
  controls.schemes = placed(new RadioGroup(MainWindow::tr("Тамрела"), schemes, 2, controls.page),
                            u"schemeGroup"_s, kSchemeGroupPlace);
  return controls;
}

// A gradient mode's page: a group box holding a colour panel for each stop and below them a box
// for the limit of each transition between stops.
ModeControls createGradientPage(const ModePage& row) {
  const Mode mode = row.mode;
  const GradientPlaces& places = row.places;
  ModeControls controls{.mode = mode, .copiesMarkup = row.copiesMarkup, .page = new QWidget};
  controls.page->setObjectName(controlName(row, "Page"));
  if (const int shortest = tamrela::MinimumLength(mode); shortest > 1)
    controls.page->setToolTip(MainWindow::tr("текст должен быть от %1 символов").arg(shortest));
  auto* group = placed(new CaptionGroupBox(modeCaption(mode), controls.page),
                       controlName(row, "Group"), kGradientGroupPlace);
  makeLabel(MainWindow::tr("Ограничение"), controlName(row, "LimitLabel"), group, kLimitLabelPlace,
            layoutFont(u"MS Sans Serif"_s, 11));

  for (int index = 0; index < tamrela::StopCount(mode); ++index) {
    const QRect place(places.firstPanel + index * places.panelStep, kPanelTop, places.panelWidth,
                      kPanelHeight);
    controls.stops.append(placed(new ColorPanel(stopCaption(mode, index), {}, group),
                                 controlName(row, "Stop", index + 1), place));
  }
  for (int index = 0; index < tamrela::LimitCount(mode); ++index) {
    auto* box = placed(new ArrowSpinBox(1, tamrela::MaxLimit(mode), 1, group),
                       controlName(row, "Limit", index + 1),
                       {{places.firstLimit + index * places.limitStep, kLimitTop}, kLimitBoxSize});
    box->setToolTip(MainWindow::tr("Максимальное количество промежуточных цветов при переливе"));
    controls.limits.append(box);
  }
  return controls;
}

}  // namespace

std::vector<ModeControls> makeModePages() {
  std::vector<ModeControls> rows;
  for (const ModePage& row : kModePages)
    rows.push_back(tamrela::TraitsOf(row.mode).takesScheme ? createSpectrumPage(row)
                                                           : createGradientPage(row));
  return rows;
}

QString modeCaption(Mode mode) {
  return tamrela::TraitsOf(mode).takesScheme
             ? MainWindow::tr("Тамрела")
             : MainWindow::tr("%1 цвета").arg(tamrela::StopCount(mode));
}

void showModeDefaults(const ModeControls& mode, int scheme) {
  if (mode.schemes != nullptr) mode.schemes->setItemIndex(scheme);
  const std::vector<tamrela::StopColor> stops = tamrela::DefaultStops(mode.mode);
  for (qsizetype stop = 0; stop < mode.stops.size(); ++stop)
    mode.stops.at(stop)->setColor(stops.at(stop));
  const std::vector<int> limits = tamrela::DefaultLimits(mode.mode);
  for (qsizetype limit = 0; limit < mode.limits.size(); ++limit)
    mode.limits.at(limit)->setValue(limits.at(limit));
}
