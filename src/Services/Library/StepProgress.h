#pragma once

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <utility>

// A long copy told as a share of its steps: each finished step reports how far the whole has
// come, never past the end, and never dividing by a total still unknown.
class StepProgress {
public:
    explicit StepProgress(std::function<void(double)> report, qsizetype total = 1)
        : m_report(std::move(report))
        , m_total(total)
    {
    }

    void setTotal(qsizetype total) { m_total = total; }

    void advance()
    {
        ++m_done;
        if (m_report)
            m_report(std::min(1.0, double(m_done) / double(std::max<qsizetype>(m_total, 1))));
    }

    void finish() const
    {
        if (m_report)
            m_report(1.0);
    }

private:
    std::function<void(double)> m_report;
    qsizetype m_done = 0;
    qsizetype m_total = 1;
};
