// The sample course as the build makes it: its lessons on the list, and the registered lesson
// taking the student number the README gives.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/frontend/support/course_drive.h"

namespace ks::test {
namespace {

// The built course on drive B, as the set-up tool puts it there.
struct SampleCourse : CourseScene {
  SampleCourse() {
    const std::filesystem::path built = std::filesystem::path(KS_BINARY_DIR) / "courses";
    for (const std::string_view name : {"NIGHTSKY.CBT", "NIGHTSKY.NDX", "THEMOON.CBT", "THEMOON.NDX", "SKYCLASS"})
      std::filesystem::copy_file(built / name, drive('B') / name);
  }
};

TEST(RegistrationSampleCourse, TheRegisteredLessonTakesStudent1003) {
  SampleCourse course;
  ASSERT_TRUE(course.run("{Enter}").waitingForKey);
  EXPECT_EQ(course.m.row(13), std::string(23, ' ') + "\x10NIGHTSKY   THEMOON") << course.m.screenText();
  SampleCourse taken;
  ASSERT_TRUE(taken.run("{Enter}{Right}{Enter}{Enter}1003{Enter}").started) << taken.m.screenText();
  EXPECT_EQ(taken.handoverBytes(), "\"B:THEMOON .CBT\",\"B:SKYCLASS\",4,1003,7,0,0,80,1,2,1,1,44,28,22,1,3\r\n\x1a");
  SampleCourse refused;
  ASSERT_TRUE(refused.run("{Enter}{Right}{Enter}{Enter}1004{Enter}").waitingForKey);
  EXPECT_NE(refused.m.row(12).find("Sorry... You are not registered for"), std::string::npos) << refused.m.screenText();
  // The first lesson asks for nobody's number.
  SampleCourse open;
  ASSERT_TRUE(open.run("{Enter}{Enter}{Enter}").started) << open.m.screenText();
  EXPECT_EQ(open.handover().registrationRequired, 0);
}

}  // namespace
}  // namespace ks::test
