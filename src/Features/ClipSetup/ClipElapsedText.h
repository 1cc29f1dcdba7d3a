#pragma once

#include <QString>

// The running time of a render as a clock: "m:ss" below an hour, "h:mm:ss" from then on, whole
// seconds truncated, ASCII in every locale. A negative or non-finite interval reads "0:00".
QString clipElapsedText(double seconds);
