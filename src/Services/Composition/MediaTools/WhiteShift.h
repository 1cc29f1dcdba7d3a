#pragma once

#include <array>

// Moving a picture's white from one light to another, as a 3 × 3 matrix over linear-light sRGB
// (D65) values: a Bradford adaptation between the whites of two lights on the black-body locus.
namespace WhiteShift {

using Vec3 = std::array<double, 3>;
using Mat3 = std::array<Vec3, 3>;

// A light: its colour temperature in kelvin and its tint, the offset across the black-body locus
// in 1/3000 of a CIE 1960 uv unit (positive is greener).
struct Light {
    double kelvin = 6500;
    double tint = 0;
};

// The white of a light as XYZ with Y = 1; temperatures are held to 1667 … 25000 K.
Vec3 whiteOf(Light light);

// What is white under `from` becomes the white of `to`.
Mat3 matrix(Light from, Light to);

Mat3 multiply(const Mat3& a, const Mat3& b);
Vec3 transformed(const Mat3& m, const Vec3& v);

}  // namespace WhiteShift
