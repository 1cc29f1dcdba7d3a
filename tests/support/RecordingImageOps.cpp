/*
 * Stands in for a real picture backend by logging calls in place of doing the work. Each operation
 * flattens its settings into a list of doubles and hands them to record(), together with the
 * picture to answer. record() appends the step, tells the onStep callback and then decides between
 * that picture and a null one. The log is guarded by a mutex, and the query methods work on copies
 * of it, so a test can look while operations run on other threads.
 */
#include "support/RecordingImageOps.h"

// Answers a copy made under the lock, so the caller can walk it while more steps are being added.
QList<RecordingImageOps::Step> RecordingImageOps::steps() const
{
    std::lock_guard lock(m_mutex);
    return m_steps;
}

// steps() takes the lock itself; holding m_mutex here as well would deadlock, since std::mutex is
// not recursive.
QStringList RecordingImageOps::names() const
{
    QStringList names;
    for (const Step& step : steps())
        names.append(step.name);
    return names;
}

// Filters a snapshot, so steps recorded during the search are not seen. A name that was never
// called gives an empty list.
QList<RecordingImageOps::Step> RecordingImageOps::stepsNamed(const QString& name) const
{
    QList<Step> named;
    for (const Step& step : steps())
        if (step.name == name)
            named.append(step);
    return named;
}

// Forgets the steps only; the failing names and the callback stay as they were set.
void RecordingImageOps::clear()
{
    std::lock_guard lock(m_mutex);
    m_steps.clear();
}

// The operations are const in the interface, which is why the log and its mutex are mutable. The
// failing set and onStep are read outside the lock, so set them before other threads start calling
// operations.
QImage RecordingImageOps::record(const QString& name, QList<double> values, const QImage& answer) const
{
    Step step{name, std::move(values)};
    {
        // The lock ends with this block, before the callback runs, so onStep may call steps() or
        // names() without deadlocking.
        std::lock_guard lock(m_mutex);
        m_steps.append(step);
    }
    if (onStep)
        onStep(step);
    // A failing step has been recorded and reported by now, so a test can still see that it was
    // tried.
    return failing.contains(name) ? QImage() : answer;
}

QImage RecordingImageOps::whitePoint(const QImage& image, std::array<double, 3> gains) const
{
    return record(QStringLiteral("whitePoint"), {gains[0], gains[1], gains[2]}, image);
}

QImage RecordingImageOps::temperatureAndTint(const QImage& image, QPointF neutral, QPointF targetNeutral) const
{
    return record(QStringLiteral("temperatureAndTint"), {neutral.x(), neutral.y(), targetNeutral.x(), targetNeutral.y()},
                  image);
}

QImage RecordingImageOps::exposure(const QImage& image, double stops) const
{
    return record(QStringLiteral("exposure"), {stops}, image);
}

QImage RecordingImageOps::highlightShadow(const QImage& image, double shadowAmount, double highlightAmount,
                                          double radius) const
{
    return record(QStringLiteral("highlightShadow"), {shadowAmount, highlightAmount, radius}, image);
}

QImage RecordingImageOps::colorControls(const QImage& image, double contrast, double saturation,
                                        double brightness) const
{
    return record(QStringLiteral("colorControls"), {contrast, saturation, brightness}, image);
}

QImage RecordingImageOps::vibrance(const QImage& image, double amount) const
{
    return record(QStringLiteral("vibrance"), {amount}, image);
}

QImage RecordingImageOps::bump(const QImage& image, QPointF centre, double radius, double scale) const
{
    return record(QStringLiteral("bump"), {centre.x(), centre.y(), radius, scale}, image);
}

QImage RecordingImageOps::vignette(const QImage& image, double intensity, double radius) const
{
    return record(QStringLiteral("vignette"), {intensity, radius}, image);
}

QImage RecordingImageOps::rotateScale(const QImage& image, double radians, double scale) const
{
    return record(QStringLiteral("rotateScale"), {radians, scale}, image);
}

QImage RecordingImageOps::perspective(const QImage& image, const Quad& corners) const
{
    // Eight values, clockwise from the top left corner, x before y.
    return record(QStringLiteral("perspective"),
                  {corners.topLeft.x(), corners.topLeft.y(), corners.topRight.x(), corners.topRight.y(),
                   corners.bottomRight.x(), corners.bottomRight.y(), corners.bottomLeft.x(), corners.bottomLeft.y()},
                  image);
}

QImage RecordingImageOps::zoomBlur(const QImage& image, QPointF centre, double amount) const
{
    return record(QStringLiteral("zoomBlur"), {centre.x(), centre.y(), amount}, image);
}

QImage RecordingImageOps::motionBlur(const QImage& image, double radius, double radians) const
{
    return record(QStringLiteral("motionBlur"), {radius, radians}, image);
}

QImage RecordingImageOps::average(const QList<QImage>& frames) const
{
    // Three frames are recorded as average(3). An empty list is recorded as 0 and answers a null
    // picture even when the step is not set to fail.
    return record(QStringLiteral("average"), {double(frames.size())}, frames.isEmpty() ? QImage() : frames.last());
}

QImage RecordingImageOps::dissolve(const QImage&, const QImage& to, double amount) const
{
    // The picture faded from is neither recorded nor answered; only the amount shows up in the
    // log.
    return record(QStringLiteral("dissolve"), {amount}, to);
}

// A step reads like a call, such as vignette(0.5, 2), and one without values as its name with
// empty brackets.
void PrintTo(const RecordingImageOps::Step& step, std::ostream* os)
{
    *os << step.name.toStdString() << "(";
    for (qsizetype i = 0; i < step.values.size(); ++i)
        *os << (i ? ", " : "") << step.values[i];
    *os << ")";
}
