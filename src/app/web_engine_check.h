#pragma once

// Whether the preview's web engine can start here, asked before the window makes its view.

#include <QString>

// Why the web engine cannot start in this process, or an empty string when it can.
//
// The engine ends the whole program, not just the view, when its helper process or its resources
// are missing, and when it runs as root with its sandbox on. The window asks here first and goes
// without a preview in those cases, so that everything else in it keeps working.
QString webEngineStartProblem();
