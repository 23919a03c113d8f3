#pragma once
// The lesson the Author runs a try from: the lesson as it stands, compiled under this name on
// the course drive while the try lasts (TRY_LESSON.CBT and .NDX). It is no lesson of the course:
// the lesson chooser never lists it, and a try that a killed Author left behind is taken away
// when the Author starts again.
#include <string_view>

namespace ks {

inline constexpr std::string_view TRY_LESSON = "$TRY";

}  // namespace ks
