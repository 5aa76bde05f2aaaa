/*
 * Walks the layer table through naming, mask building and the collision matrix in a single test,
 * then resets the process state and checks that the definitions and the matrix are back at their
 * defaults.
 */
#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"
#include "engine/physics/Layers.h"
#include "tests/support/TestRuntime.h"

using namespace engine;

namespace {

TEST(LayersTest, NamesMasksAndMatrixResetWithTheProcess) {
    testsupport::TestRuntime rt;
    EXPECT_EQ(Layers::nameToLayer("Default"), 0);
    EXPECT_EQ(Layers::nameToLayer("UI"), 5);
    EXPECT_EQ(Layers::nameToLayer("CardsLayer"), -1);
    Layers::define(8, "CardsLayer");
    Layers::define(31, "Top");
    EXPECT_EQ(Layers::nameToLayer("CardsLayer"), 8);
    EXPECT_EQ(Layers::layerToName(8), "CardsLayer");
    EXPECT_EQ(Layers::layerToName(3), "");
    EXPECT_EQ(Layers::layerToName(32), "");
    // An unknown name adds no bit. Its lookup gives -1, which must not be used as a shift.
    EXPECT_EQ(Layers::mask({"CardsLayer", "Top", "Missing"}), (1u << 8) | (1u << 31));
    Layers::define(40, "Beyond");
    EXPECT_TRUE(rt.log().contains("Layer index out of range: 40"));

    EXPECT_TRUE(Layers::collides(8, 31));
    uint32_t before = Layers::version();
    // One call clears both directions: bit 31 in the mask of layer 8 and bit 8 in the mask of
    // layer 31.
    Layers::setCollision(31, 8, false);
    EXPECT_NE(Layers::version(), before);
    EXPECT_FALSE(Layers::collides(8, 31));
    EXPECT_FALSE(Layers::collides(31, 8));
    EXPECT_EQ(Layers::collisionMask(8), ~(1u << 31));
    EXPECT_EQ(Layers::collisionMask(-1), 0u);

    ProcessState::reset();
    EXPECT_EQ(Layers::nameToLayer("CardsLayer"), -1);
    EXPECT_TRUE(Layers::collides(8, 31));
}

}  // namespace
