#pragma once

#include "Models/Branding/BrandingTheme.h"
#include "Models/Listing/CoverPattern.h"
#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Listing/ThumbnailConfig.h"
#include "Platform/FileRef.h"
#include "Services/Composition/Job/RenderPipelineError.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <stop_token>

// One prepared hero picture of the covers: the picture's bytes when they are already at hand
// (else empty), where to centre a portrait crop, and where the picture comes from.
struct CoverCandidate {
    QByteArray jpeg;
    std::optional<double> cropCenterX;
    ThumbnailHero::Source kind;

    bool operator==(const CoverCandidate&) const = default;
};

// Everything the cover renderer is asked for after a render's films are written.
struct CoverRequest {
    QList<CoverCandidate> candidates;
    QString headline;
    Project project;
    BrandingTheme theme;
    std::optional<QString> logoPath;
    std::optional<QString> agentPhotoPath;
    QList<RenderFormat> formats;
    QString outputFolder;
    QList<FileRef> accessScopes;
    CoverPattern pattern = CoverPattern::classic;
    bool testSet = false;
};

// Renders the covers of a request on a worker and answers the files written, in its own order.
// The texts it reports ("Rendering <tag> cover…") may come from any thread.
using CoverRenderer = std::function<std::expected<QList<QString>, RenderPipelineError>(
    const CoverRequest&, const std::function<void(const QString&)>& progress, std::stop_token)>;
