#pragma once

// What screen readers and other assistive tools see of a TextLine: an editable text.

// Installs the accessibility factory that gives each TextLine its interface; later calls do
// nothing.
void installTextLineAccessibility();
