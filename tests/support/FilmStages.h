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
};
