#pragma once

#include "Services/Composition/MediaTools/ImageOps.h"

// The picture operations on the processor: colour steps per pixel in 8-bit sRGB with the light
// arithmetic in linear light, geometry and blurs through OpenCV. Results are premultiplied
// ARGB32; alpha is carried through untouched.
class CpuImageOps final : public ImageOps {
public:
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
    QImage average(const QList<QImage>& frames) const override;
    QImage dissolve(const QImage& from, const QImage& to, double amount) const override;
};
