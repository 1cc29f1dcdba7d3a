#pragma once

#include "Models/Presets/FormatStyle.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/RenderVariant.h"
#include "Platform/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One deliverable of a listing: a film in one format and variant, with its package settings.
// The package settings act only when present and positive; that is the render job's business.
struct Output {
    QString id;
    QString name;
    QString detail;
    RenderFormat format = RenderFormat::horizontal16x9;
    RenderVariant variant = RenderVariant::branded;
    bool includeMusic = true;
    QString fileTag;
    bool enabled = true;
    std::optional<FormatStyle> styleOverride;
    std::optional<QList<QUuid>> mediaSelection;
    std::optional<double> lengthScale;
    std::optional<bool> seamlessLoop;
    std::optional<int> photoCap;
    std::optional<QString> ririvStyleID;
    std::optional<int> firstN;
    std::optional<double> maxFileMB;

    // The ten deliverables every new listing starts with, a fresh list on every call.
    static QList<Output> standard();
    // Added to a listing that has no deliverable of id "ping".
    static Output defaultPing();
    // The rows that reading a listing tops up by id: "ririv", "loop", "teaser", "feature1", "feature2".
    static std::optional<Output> standardRow(const QString& id);
    // Appends the built-in rows a listing lacks: a Ririv film when it has none, then "loop",
    // "teaser", "feature1", "feature2" and "ping", each when no deliverable has that id. A listing
    // read from any form, and one just made, carry what this leaves.
    static void topUp(QList<Output>& outputs);

    bool operator==(const Output&) const = default;
    static std::expected<Output, JsonError> fromJson(const QJsonValue& value);
};

QJsonObject toJson(const Output& output);
size_t qHash(const Output& output, size_t seed = 0);
