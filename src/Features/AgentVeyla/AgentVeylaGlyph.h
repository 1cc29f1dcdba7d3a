#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The assistant's small drawn symbols, by the names its views use ("sparkles", "chevron.left",
// "speaker.wave.2.fill", …). An unknown name draws nothing. Main thread.
namespace AgentVeylaGlyph {

QIcon icon(const QString& symbol, QColor color, int side = 16);

}  // namespace AgentVeylaGlyph
