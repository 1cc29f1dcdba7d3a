#pragma once

#include "Features/Shared/SheetFonts.h"

class QLabel;
class QWidget;

// A plain-text label of the clip setup sheet in one of the sheets' text styles, dimmed to `tone`
// (1: the full text colour).
QLabel* clipSetupText(const QString& text, SheetFonts::Style style, double tone, QWidget* parent);
