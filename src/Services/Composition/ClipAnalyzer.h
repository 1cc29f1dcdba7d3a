#pragma once

#include <QString>

// Facts about a media file that the film renderers plan with.
namespace ClipAnalyzer {

// Seconds of media in the file; 0 when it cannot be read as media. Never fails.
double duration(const QString& path);

}  // namespace ClipAnalyzer
