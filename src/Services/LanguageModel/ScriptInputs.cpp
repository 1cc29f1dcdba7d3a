/*
 * Copies a project's listing facts and writes the present ones as the line that goes into the
 * prompts. The labels and their order are what the model reads, so changing either changes the
 * prompts.
 */
#include "Services/LanguageModel/ScriptInputs.h"

#include "Models/Listing/Project.h"

#include <QStringList>

ScriptInputs ScriptInputs::fromProject(const Project& project)
{
    // The brand voice is not set here, so it is absent from the fact line until the caller fills
    // it in.
    ScriptInputs inputs;
    inputs.status = project.headlineLabel;
    inputs.address = project.address;
    inputs.beds = project.beds;
    inputs.baths = project.baths;
    inputs.halfBaths = project.halfBaths;
    inputs.sqft = project.sqft;
    inputs.acreage = project.acreage;
    inputs.lotUnit = project.lotUnit();
    inputs.garages = project.garages;
    inputs.yearBuilt = project.yearBuilt;
    inputs.price = project.price;
    inputs.tagline = project.tagline;
    return inputs;
}

QString ScriptInputs::factList() const
{
    // One field holds the lot size in either unit, so the label has to say which one the number is
    // in.
    const QString lotLabel = lotUnit == LotSizeUnit::lotSqft ? QStringLiteral("lot square footage")
                                                              : QStringLiteral("acreage");
    // Points at the fields instead of copying them; the table lives only for this call. Its order
    // is the order of the line.
    const std::pair<QString, const QString*> facts[] = {
        {QStringLiteral("status"), &status},
        {QStringLiteral("address"), &address},
        {QStringLiteral("bedrooms"), &beds},
        {QStringLiteral("bathrooms"), &baths},
        {QStringLiteral("half baths"), &halfBaths},
        {QStringLiteral("square feet"), &sqft},
        {lotLabel, &acreage},
        {QStringLiteral("garage spaces"), &garages},
        {QStringLiteral("year built"), &yearBuilt},
        {QStringLiteral("price"), &price},
        {QStringLiteral("highlight"), &tagline},
        {QStringLiteral("brand/agent voice & direction"), &brandVoice},
    };
    QStringList entries;
    // Address "12 Oak St" and beds "3" alone give "address: 12 Oak St; bedrooms: 3"; no facts give
    // an empty string.
    for (const auto& [label, value] : facts)
        if (!value->isEmpty())
            entries.append(label + QStringLiteral(": ") + *value);
    return entries.join(QStringLiteral("; "));
}
