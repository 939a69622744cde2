#include "render/draw.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

TEST(DrawLayout, VertexIsTwentyBytesInGpuOrder) {
    EXPECT_EQ(sizeof(Vertex2D), 20u);
    EXPECT_EQ(offsetof(Vertex2D, x), 0u);
    EXPECT_EQ(offsetof(Vertex2D, y), 4u);
    EXPECT_EQ(offsetof(Vertex2D, u), 8u);
    EXPECT_EQ(offsetof(Vertex2D, v), 12u);
    EXPECT_EQ(offsetof(Vertex2D, r), 16u);
    EXPECT_EQ(offsetof(Vertex2D, a), 19u);
    uint32_t bits = 0;
    std::memcpy(&bits, &kWhiteTexelV, 4);
    EXPECT_EQ(bits, 0x3F7C1F08u);
    EXPECT_EQ(sizeof(DrawCommand), 16u);
}
