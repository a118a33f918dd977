// The built-in icons: each is a white shape on a clear ground, found by name like the other built-ins.
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

TEST(IconTexturesTest, EachIconCoversItsMiddleOrRingAndLeavesItsCornersClear) {
    struct Case {
        const char* Name;
        int X, Y;  // a pixel of 128 x 128 that the shape covers
    };
    for (const Case& c : {Case{"Star", 64, 64}, Case{"Heart", 64, 56}, Case{"Check", 50, 40}, Case{"Cross", 64, 64},
                          Case{"Gear", 64, 20}}) {
        std::shared_ptr<Texture2D> t = Texture2D::Builtin(c.Name);
        ASSERT_NE(t, nullptr) << c.Name;
        EXPECT_EQ(t, Texture2D::Icon(c.Name)) << "drawn once and shared";
        EXPECT_EQ(t->GetPixel(c.X, c.Y).a, 255) << c.Name;
        EXPECT_EQ(t->GetPixel(c.X, c.Y).r, 255) << c.Name;
        EXPECT_EQ(t->GetPixel(1, 1).a, 0) << c.Name;
        EXPECT_EQ(t->GetPixel(126, 126).a, 0) << c.Name;
    }
    EXPECT_EQ(Texture2D::Icon("Moon"), nullptr);
    EXPECT_EQ(Texture2D::Icon("Gear")->GetPixel(64, 64).a, 0) << "the cog has a hole";
}

}  // namespace
