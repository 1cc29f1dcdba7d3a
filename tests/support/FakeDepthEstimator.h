#pragma once

#include "Services/Composition/Depth/DepthEstimator.h"

#include <QStringList>

#include <memory>
#include <mutex>

// Answers every file with one map (or one error) and keeps the paths it was asked about.
class FakeDepthEstimator final : public DepthEstimator {
public:
    explicit FakeDepthEstimator(std::expected<DepthMap, DepthError> answer) : m_answer(std::move(answer)) {}

    int calls() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_paths.size());
    }
    QStringList paths() const
    {
        std::lock_guard lock(m_mutex);
        return m_paths;
    }

    std::expected<DepthMap, DepthError> cachedDepth(const QString& path, const std::optional<QString>&) override
    {
        std::lock_guard lock(m_mutex);
        m_paths.append(path);
        return m_answer;
    }

private:
    std::expected<DepthMap, DepthError> m_answer;
    mutable std::mutex m_mutex;
    QStringList m_paths;
};

// The process-wide estimator replaced for one test; the built-in one comes back afterwards.
class SharedDepthEstimatorScope {
public:
    explicit SharedDepthEstimatorScope(std::shared_ptr<DepthEstimator> estimator)
    {
        DepthEstimator::setShared(std::move(estimator));
    }
    ~SharedDepthEstimatorScope() { DepthEstimator::setShared(nullptr); }
    SharedDepthEstimatorScope(const SharedDepthEstimatorScope&) = delete;
    SharedDepthEstimatorScope& operator=(const SharedDepthEstimatorScope&) = delete;
};
