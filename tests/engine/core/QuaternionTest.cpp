#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include "engine/core/Mathf.h"

namespace engine {
namespace {

TEST(QuaternionTest, YawTurnsForwardTowardsRight) {
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    EXPECT_EQ(Quaternion::Euler(0, -90, 0) * Vector3::forward(), Vector3::left());
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());  // pitch down
    EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
    // Z applies first, then Y: the roll turns up into left, and the yaw then turns left into forward.
    // The other order would leave up at left.
    EXPECT_EQ(Quaternion::Euler(0, 90, 90) * Vector3::up(), Vector3::forward());
    EXPECT_EQ(Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up());
    EXPECT_EQ(Quaternion::Euler(90, 90, 0) * Vector3::forward(), Vector3::down());  // X before Y
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {
        {0, 0, 0},     {0, 90, 0},   {0, 270, 0},     {30, 45, 60},  {-30, 200, 10},
        {80, 10, 350}, {10, 359, 1}, {45, 180, 180},  {300, 20, 90}, {0, 0, 180},
        {90, 30, 0},   {270, 0, 40}, {89.9f, 120, 5}, {-90, 45, 45},
    };
    for (const Vector3& e : cases) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f) << e;
            EXPECT_LT(back[i], 360.0f) << e;
        }
        EXPECT_EQ(Quaternion::Euler(back), q) << e << " came back as " << back;
    }
    // Within the pitch range (-90, 90) the angles themselves come back, wrapped into [0, 360).
    const Vector3 back = Quaternion::Euler(-30, 200, 10).eulerAngles();
    EXPECT_NEAR(back.x, 330, 1e-3f);
    EXPECT_NEAR(back.y, 200, 1e-3f);
    EXPECT_NEAR(back.z, 10, 1e-3f);
}

TEST(QuaternionTest, LookRotationGivesHeading) {
    EXPECT_NEAR(Quaternion::LookRotation(Vector3::right()).eulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(Quaternion::LookRotation(Vector3::back()).eulerAngles().y, 180, 1e-3f);
    const Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 1));
    EXPECT_NEAR(q.eulerAngles().y, 45, 1e-3f);
    EXPECT_EQ(q * Vector3::up(), Vector3::up());
    EXPECT_EQ(Quaternion::LookRotation(Vector3(0, 5, 0)) * Vector3::forward(), Vector3::up());
}

TEST(QuaternionTest, RotateTowardsLimitsTheAngle) {
    const Quaternion from = Quaternion::Euler(0, 10, 0);
    const Quaternion to = Quaternion::Euler(0, 100, 0);
    const Quaternion step = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30, 1e-2f);
    EXPECT_NEAR(step.eulerAngles().y, 40, 1e-2f);
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
    // The shortest arc: from 350 to 10 goes up through 0, not down through 180.
    const Quaternion wrapped =
        Quaternion::RotateTowards(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 5);
    EXPECT_NEAR(wrapped.eulerAngles().y, 355, 1e-2f);
}

}  // namespace
}  // namespace engine
