#pragma once

#include <QString>

class QAbstractSlider;

// Role: lets a screen reader hear a slider whose steps stand for a quantity as that quantity.
// Left alone the toolkit reads the step number: a length slider of half seconds from 1 s says
// "12" for 7 seconds. The reader is told origin + step number × step, the range and the step in
// the same unit, and a value text with the unit ("7.0 seconds"); setting a value from the reader
// moves the slider to the nearest step. Thread: main.
namespace AccessibleValue {

struct Steps {
    double origin = 0;
    double step = 1;
    int decimals = 0;
    QString unit;  // after the number in the value text, with a space; none when empty
};

void tellInSteps(QAbstractSlider* slider, const Steps& steps);

}  // namespace AccessibleValue
