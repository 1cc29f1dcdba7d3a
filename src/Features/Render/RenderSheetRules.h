#pragma once

#include "Models/Listing/Project.h"
#include "Models/Listing/RenderFormat.h"
#include "Models/Presets/SharePreset.h"
#include "Services/Composition/Job/RenderStage.h"

#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// The texts and small decisions of the render sheet, the draft preview and the render status
// bar, kept apart from the widgets so that each can be checked case by case.
class RenderSheetRules {
public:
    // "Render Cinema — <name>" and the like, by lane.
    static QString renderTitle(RenderFormatLane lane, const QString& listingName);
    // The format of the lane's covers and of its 4K check; the Ririv lane has none.
    static std::optional<RenderFormat> laneFormat(RenderFormatLane lane);
    // What a draft of the lane renders: never 4:5.
    static RenderFormat draftFormat(RenderFormatLane lane);
    // "16:9", "4:5", else "9:16".
    static QString aspectTag(RenderFormat format);
    // Of 16:9, 9:16 and 4:5, in that order, those a ticked preset has.
    static QList<RenderFormat> selectedFormats(const QList<SharePreset>& ticked);

    // The presets ticked when the sheet comes on screen: in the Ririv lane the enabled
    // deliverables; elsewhere the brokerage's delivery package (when it names anything, even
    // nothing offered), else the listing's render formats without the MLS cut; always only
    // presets whose deliverable is enabled. `offered` keeps its order.
    static QList<SharePreset> defaultTicks(const Project& listing, RenderFormatLane lane, const QList<SharePreset>& offered,
                                           const std::optional<QList<QString>>& deliveryPackage);

    // "under a minute" below 45 s, else "~<low>–<high> min".
    static QString roughDuration(double seconds);
    // The render-time row's text for the films of the ticked presets, whose estimated lengths
    // are given; none while nothing is ticked. Each film takes half its length plus 8 s.
    static std::optional<QString> roughRenderTime(const QList<double>& filmSeconds);

    // A fraction as a whole percentage, truncated, after the noise of binary arithmetic is
    // dropped (0.29 gives 29, not 28). Not a finite number: 0.
    static int wholePercent(double fraction);
    // The draft's status line for a stage.
    static QString stageText(const RenderStage& stage);
    // "Rendering 45%": the status bar's header.
    static QString renderingText(double overallFraction);

    // "Also create the 16:9 cover (3 heros)"; none in the Ririv lane or without heroes.
    static std::optional<QString> coverToggleText(RenderFormatLane lane, int heroes);
    // Why Start Render is off while a ticked film's cut is empty, and what fills it.
    static QString emptyCutText(RenderFormat format);
    // The draft's refusal when AI clips are not in the cache yet.
    static QString missingClipText(int missing);

    // "Rendered — 2 files".
    static QString renderedText(int count);
    // The finished render's cost receipt. `thisRender`: what this render recorded as spent.
    static QString receipt(const std::optional<QUuid>& projectID, double listingTotal, bool hasEstimate,
                           double thisRender, const QLocale& locale = QLocale());

    // The standard move of a list: the items at `sources` keep their order and land before the
    // item that was at `destination` (the end when it equals the size).
    template <class T>
    static QList<T> moved(const QList<T>& items, const QSet<int>& sources, int destination)
    {
        QList<T> picked;
        QList<T> rest;
        int insertAt = 0;
        for (int i = 0; i < items.size(); ++i) {
            if (sources.contains(i)) {
                picked.append(items[i]);
            } else {
                if (i < destination)
                    ++insertAt;
                rest.append(items[i]);
            }
        }
        for (int i = 0; i < picked.size(); ++i)
            rest.insert(insertAt + i, picked[i]);
        return rest;
    }
};
