#pragma once

#include "Services/Composition/RenderPipeline.h"
#include "Services/Composition/Job/RenderStage.h"

#include <QList>

#include <mutex>

// What a render told its progress callback, in order, and what it booked through a job's
// meter; both callable from any thread.
struct FilmStages {
    std::mutex lock;
    QList<RenderStage> stages;
    QList<double> metered;

    RenderPipeline::Progress callback()
    {
        return [this](const RenderStage& stage) {
            const std::lock_guard guard(lock);
            stages.append(stage);
        };
    }
    std::function<void(double)> meter()
    {
        return [this](double dollars) {
            const std::lock_guard guard(lock);
            metered.append(dollars);
        };
    }
    QList<RenderStage::Kind> kinds()
    {
        const std::lock_guard guard(lock);
        QList<RenderStage::Kind> list;
        for (const RenderStage& stage : stages)
            list.append(stage.kind);
        return list;
    }
    // The stages with the composition's frame counts folded into its first report; the counts
    // in order.
    QList<RenderStage> milestones()
    {
        const std::lock_guard guard(lock);
        QList<RenderStage> list;
        for (const RenderStage& stage : stages)
            if (stage.kind != RenderStage::Kind::compositing || list.isEmpty()
                || list.last().kind != RenderStage::Kind::compositing)
                list.append(stage);
        return list;
    }
    QList<double> framesWritten()
    {
        const std::lock_guard guard(lock);
        QList<double> list;
        for (const RenderStage& stage : stages)
            if (stage.kind == RenderStage::Kind::compositing)
                list.append(stage.fraction);
        return list;
    }
};
