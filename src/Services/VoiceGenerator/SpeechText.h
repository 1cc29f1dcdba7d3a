#pragma once

#include <QString>

// A narration script rewritten for the speech service just before it is sent: a house number in
// front of a street is read the way people say addresses ("twelve thirty-four"), and street
// suffixes and state codes are read as words. What the user sees and what keys the voice cache
// stay as written. Pure; safe on any thread.
namespace SpeechText {

QString expandedForSpeech(const QString& text);
// A house number as read aloud; meant for ASCII digits, anything else is skipped.
QString spokenHouseNumber(const QString& digits);

}  // namespace SpeechText
