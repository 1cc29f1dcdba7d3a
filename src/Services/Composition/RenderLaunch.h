#pragma once

#include "Platform/Tasks.h"
#include "Services/Composition/Job/RenderRequest.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <stop_token>

class RenderCoordinator;

// The wait between "Start Render" and the coordinator: the AI clips still to be generated are
// priced on a worker, then the request is built with that price and launched. Cancelling the
// launch while it prices (the sheet's Cancel, or the sheet going away) stops the pricing and
// starts nothing; once launched, the render is the coordinator's to cancel.
class RenderLaunch : public QObject {
    Q_OBJECT

public:
    // US dollars of AI clips the render would generate; none when nothing is priced.
    using Estimate = std::function<std::optional<double>(std::stop_token)>;
    // Runs on the main thread once priced; none: nothing is launched.
    using Build = std::function<std::optional<RenderRequest>(std::optional<double> estimatedCost)>;

    explicit RenderLaunch(RenderCoordinator& coordinator, QObject* parent = nullptr);
    ~RenderLaunch() override;

    // A launch still pricing is cancelled first.
    void begin(Estimate estimate, Build build);
    void cancel();
    bool isPricing() const { return m_waiting; }

signals:
    // The request went to the coordinator (which may still ask about the budget, or ignore it
    // while another render runs).
    void launched();

private:
    QPointer<RenderCoordinator> m_coordinator;
    TaskHandle m_pricing;
    quint64 m_generation = 0;
    bool m_waiting = false;
};
