#pragma once

#include "Services/Composition/MediaTools/ImageOps.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <ostream>

// Picture operations that change no pixel and write down every call: its name and its settings
// in order (points as x then y). A named step can be made to fail (a null picture), as a backend
// that cannot make it would.
class RecordingImageOps final : public ImageOps {
public:
    struct Step {
        QString name;
        QList<double> values;
        bool operator==(const Step&) const = default;
    };

    QSet<QString> failing;
    // Called after each step is written down, on the calling thread.
    std::function<void(const Step&)> onStep;

    QList<Step> steps() const;
    QStringList names() const;
    // The steps of one name, in order.
    QList<Step> stepsNamed(const QString& name) const;
    void clear();

    QImage whitePoint(const QImage& image, std::array<double, 3> gains) const override;
    QImage temperatureAndTint(const QImage& image, QPointF neutral, QPointF targetNeutral) const override;
    QImage exposure(const QImage& image, double stops) const override;
    QImage highlightShadow(const QImage& image, double shadowAmount, double highlightAmount,
                           double radius) const override;
    QImage colorControls(const QImage& image, double contrast, double saturation, double brightness) const override;
    QImage vibrance(const QImage& image, double amount) const override;
    QImage bump(const QImage& image, QPointF centre, double radius, double scale) const override;
    QImage vignette(const QImage& image, double intensity, double radius) const override;
    QImage rotateScale(const QImage& image, double radians, double scale) const override;
    QImage perspective(const QImage& image, const Quad& corners) const override;
    QImage zoomBlur(const QImage& image, QPointF centre, double amount) const override;
    QImage motionBlur(const QImage& image, double radius, double radians) const override;
    // Written down as the number of frames; answers the last one.
    QImage average(const QList<QImage>& frames) const override;
    // Answers `to`.
    QImage dissolve(const QImage& from, const QImage& to, double amount) const override;

private:
    QImage record(const QString& name, QList<double> values, const QImage& answer) const;

    mutable std::mutex m_mutex;
    mutable QList<Step> m_steps;
};

void PrintTo(const RecordingImageOps::Step& step, std::ostream* os);
