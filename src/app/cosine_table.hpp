// The numbers of the cosine table for the angle resolution n: the step angle
// w = 60 / 2^n degrees, its cosine c by n half-angle steps from cos 60, the
// last row index m, and each row's cosine by the addition theorem. Every
// intermediate is an 80-bit value; every variable is a double.
#pragma once

#include <cstdint>

#include "support/arithmetic/extended.hpp"

namespace prismola {

double stepCosine(std::int16_t n);
double stepAngle(std::int16_t n);
std::int16_t rowCount(double w);
double rowAngle(std::int16_t k, double w);

// 1 - c^2, the same in every row of a table: made once per pass.
struct StepSine {
    Extended d2;
};
StepSine stepSine(double c);
double nextCosine(double ck, double c, const StepSine& step);

}  // namespace prismola
