// BulletSettings: how PhysicsWorld sets up Bullet beyond its defaults (internal to engine/physics
// and to the benchmarks' bare-Bullet peers, which must step the same way). Static and kinematic
// bodies neither push each other nor report contacts, so their pairs are never listed, and only
// dynamic bodies are handed to the solver.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

// Bullet's two-way test of the proxies' group and mask, then no pair of two static or kinematic
// bodies: a standing crowd keeps no pairs between its members. A body that turns dynamic
// re-enters the world, which lists its pairs afresh.
struct StaticPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
        return !(oa->isStaticOrKinematicObject() && ob->isStaticOrKinematicObject());
    }
};

// Solves the dynamic bodies only. With islands unsplit Bullet hands the solver every object of
// the world, and it would set up a solver body for each kinematic one every step; the bodies
// that contacts name are set up on demand anyway (Bullet resets their companion ids after each
// solve), so the result is the same.
struct DynamicBodySolver : btSequentialImpulseConstraintSolver {
    btAlignedObjectArray<btCollisionObject*> moving;

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* drawer, btDispatcher* dispatcher) override {
        moving.resize(0);
        for (int i = 0; i < numBodies; ++i)
            if (!bodies[i]->isStaticOrKinematicObject()) moving.push_back(bodies[i]);
        return btSequentialImpulseConstraintSolver::solveGroup(moving.size() ? &moving[0] : nullptr, moving.size(),
                                                               manifolds, numManifolds, constraints,
                                                               numConstraints, info, drawer, dispatcher);
    }
};

}  // namespace engine::detail
