#pragma once

#include "Models/Listing/MediaTag.h"

#include <ostream>

// Readable failure messages for shot tags in this test program.
[[maybe_unused]] static void PrintTo(const MediaTag& tag, std::ostream* out)
{
    *out << "{zone " << tag.zone.toStdString() << ", sub " << tag.sub.value_or(QStringLiteral("-")).toStdString()
         << ", index " << (tag.index ? std::to_string(*tag.index) : std::string("-")) << ", room "
         << tag.room.value_or(QStringLiteral("-")).toStdString() << ", label "
         << tag.label.value_or(QStringLiteral("-")).toStdString() << ", orientation "
         << tag.orientation.value_or(QStringLiteral("-")).toStdString() << ", source "
         << enumStored(tag.source).toStdString() << ", confidence " << tag.confidence << "}";
}
