/*
 * Supplies shared wording and label styling for pages that show key fields, captions and status
 * lines. The secondary tone is applied once when a caption is built, and afresh whenever a status
 * line switches between failure and normal.
 */
#include "Features/Settings/SettingsText.h"

#include "Features/Shared/SignalColors.h"
#include "Features/Shared/TextTone.h"

#include <QApplication>
#include <QLabel>

namespace SettingsText {

QString keyName(KeychainStore::Provider provider)
{
    switch (provider) {
    case KeychainStore::Provider::elevenLabs: return QStringLiteral("ElevenLabs API key");
    case KeychainStore::Provider::anthropic: return QStringLiteral("Anthropic API key");
    case KeychainStore::Provider::fal: return QStringLiteral("fal API key");
    }
    return {};
}

// The label has no parent yet, so the caller must add it to a layout or parent that will own it.
QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    // Scales the label's own font, so 12 points become 10.2.
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    TextTone::set(label, TextTone::of(label, TextTone::secondary));
    return label;
}

void tone(QLabel* label, bool isError)
{
    // From the application's palette, not the label's, which may already hold the red.
    QColor secondary = QApplication::palette(label).color(QPalette::WindowText);
    secondary.setAlphaF(float(TextTone::secondary));
    TextTone::set(label, isError ? SignalColors::red() : secondary);
}

}  // namespace SettingsText
