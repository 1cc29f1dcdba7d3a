/*
 * Reads the two disclosure settings afresh on each call and falls back when they hold nothing
 * usable. The customised check and the wording both go through one helper, so they cannot disagree
 * about what counts as a wording.
 */
#include "Services/Composition/DisclaimerRenderer.h"

namespace DisclaimerRenderer {

namespace {

const QString defaultTextKey = QStringLiteral("disclaimerDefaultText");
const QString prominenceKey = QStringLiteral("disclosureProminence");

std::optional<QString> customText(const Defaults& defaults)
{
    std::optional<QString> text = defaults.stringValue(defaultTextKey);
    // A cleared field stored as empty text counts as no wording, so value_or supplies the built-in
    // one.
    if (text && text->isEmpty())
        return std::nullopt;
    return text;
}

}  // namespace

bool isDefaultCustomized(const Defaults& defaults)
{
    return customText(defaults).has_value();
}

QString configuredDefaultText(const Defaults& defaults)
{
    return customText(defaults).value_or(builtInDefaultText);
}

DisclosureProminence configuredProminence(const Defaults& defaults)
{
    const std::optional<QString> stored = defaults.stringValue(prominenceKey);
    return stored && enumFromStored<DisclosureProminence>(*stored) == DisclosureProminence::prominent
        ? DisclosureProminence::prominent
        : DisclosureProminence::standard;
}

}  // namespace DisclaimerRenderer
