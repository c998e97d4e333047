// Pure geometry of the front end: the letterbox and the quads that may be
// drawn as plain copies.
#include "platform/sdl/DrawList.h"
#include "platform/sdl/Letterbox.h"

#include <gtest/gtest.h>

namespace {

using engine::sdl::DrawBatch;
using engine::sdl::DrawList;
using engine::sdl::DrawVertex;
using engine::sdl::Letterbox;
using engine::sdl::Viewport;

TEST(LetterboxTest, FitsThePhoneAspectCentred) {
    struct Case {
        int w, h;
        Viewport expected;
    };
    const Case cases[] = {
        {450, 800, {0, 0, 450, 800}},      // the default window is the phone
        {750, 1334, {0, 0, 750, 1334}},
        {900, 800, {225, 0, 450, 800}},    // wide: bars left and right
        {450, 1000, {0, 100, 450, 800}},   // tall: bars above and below
        {451, 800, {0, 0, 451, 800}},      // within a pixel: no bar
        {0, 800, {}},                      // minimised
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Letterbox(c.w, c.h), c.expected) << c.w << "x" << c.h;
    }
}

// A quad as the UI meshes make it: bottom left, top left, top right, bottom
// right, triangles (0, 1, 2) and (2, 3, 0). Screen y points down.
DrawBatch Quad(engine::Vec2 min, engine::Vec2 max, engine::Vec2 uvMin, engine::Vec2 uvMax,
               engine::Color color = {}) {
    DrawList list;
    list.Add(nullptr, std::nullopt,
             {{{min.x, max.y}, color, {uvMin.x, uvMax.y}},
              {{min.x, min.y}, color, {uvMin.x, uvMin.y}},
              {{max.x, min.y}, color, {uvMax.x, uvMin.y}},
              {{max.x, max.y}, color, {uvMax.x, uvMax.y}}},
             {0, 1, 2, 2, 3, 0});
    return list.Batches().front();
}

TEST(AxisQuadTest, RecognisesRectanglesAndTheirFlips) {
    auto plain = engine::sdl::MatchAxisQuad(Quad({10, 20}, {30, 60}, {0, 0}, {0.5f, 1}), 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->min, (engine::Vec2{10, 20}));
    EXPECT_EQ(plain->max, (engine::Vec2{30, 60}));
    EXPECT_EQ(plain->uvMax, (engine::Vec2{0.5f, 1}));
    EXPECT_FALSE(plain->flipX || plain->flipY);

    // A node scaled by -1 on x mirrors the texture.
    auto mirrored = engine::sdl::MatchAxisQuad(Quad({10, 20}, {30, 60}, {1, 0}, {0, 1}), 0);
    ASSERT_TRUE(mirrored);
    EXPECT_TRUE(mirrored->flipX);
    EXPECT_FALSE(mirrored->flipY);
    EXPECT_EQ(mirrored->uvMin, (engine::Vec2{0, 0}));
}

TEST(AxisQuadTest, LeavesEverythingElseToTriangles) {
    struct Case {
        const char* what;
        DrawBatch batch;
    };
    std::vector<Case> cases;
    {
        DrawBatch rotated = Quad({0, 0}, {10, 10}, {0, 0}, {1, 1});
        rotated.vertices[1].position = {2, 0};  // a corner moved off the rectangle
        cases.push_back({"not a rectangle", rotated});
    }
    {
        DrawBatch shaded = Quad({0, 0}, {10, 10}, {0, 0}, {1, 1});
        shaded.vertices[2].color = {1, 0, 0, 1};
        cases.push_back({"vertex colours differ", shaded});
    }
    {
        DrawBatch skewed = Quad({0, 0}, {10, 10}, {0, 0}, {1, 1});
        skewed.vertices[2].uv = {0.5f, 0};  // texture not a matching rectangle
        cases.push_back({"texture skewed", skewed});
    }
    {
        DrawBatch flat = Quad({0, 0}, {10, 0}, {0, 0}, {1, 1});
        cases.push_back({"no area", flat});
    }
    {
        DrawBatch other = Quad({0, 0}, {10, 10}, {0, 0}, {1, 1});
        other.indices = {0, 1, 2, 0, 2, 3};
        cases.push_back({"other triangle order", other});
    }
    for (const Case& c : cases) {
        EXPECT_FALSE(engine::sdl::MatchAxisQuad(c.batch, 0)) << c.what;
    }
}

TEST(DrawListTest, MergesRunsOfTheSameTextureAndClipAndDropsBadIndices) {
    auto page = std::make_shared<engine::Texture>(4, 4);
    const std::vector<DrawVertex> tri = {{{0, 0}, {}, {}}, {{1, 0}, {}, {}}, {{0, 1}, {}, {}}};
    DrawList list;
    list.Add(page, std::nullopt, tri, {0, 1, 2});
    list.Add(page, std::nullopt, tri, {0, 1, 2, 2, 1});  // a partial triangle is dropped
    list.Add(page, engine::sdl::ClipRect{0, 0, 5, 5}, tri, {0, 1, 2});
    list.Add(nullptr, std::nullopt, tri, {0, 1, 9});  // points past its vertices
    ASSERT_EQ(list.Batches().size(), 3u);
    EXPECT_EQ(list.Batches()[0].indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(list.Batches()[1].clip);
    EXPECT_TRUE(list.Batches()[2].indices.empty());
    EXPECT_EQ(list.TriangleCount(), 3u);
}

}  // namespace
