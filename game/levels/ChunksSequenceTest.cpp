/*
 * Joins one chunk to another through two connections assigned in the scene, once, when the
 * component starts.
 */
#include "game/levels/ChunksSequenceTest.h"

#include "engine/core/ComponentRegistry.h"
#include "game/levels/Chunk.h"
#include "game/levels/ChunkConnection.h"

namespace Classes::Impl::Levels {

void ChunksSequenceTest::Describe(engine::FieldTable<ChunksSequenceTest>& t) {
    t.Field("CIn", &ChunksSequenceTest::CIn);
    t.Field("COut", &ChunksSequenceTest::COut);
    t.Field("Y", &ChunksSequenceTest::Y);
}

void ChunksSequenceTest::Start() {
    // Without an entry connection, or a chunk that owns it, nothing is moved.
    if (!CIn || !CIn->Chunk()) return;
    CIn->Chunk()->Positionate(COut.get(), CIn.get(), Y);
}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::ChunksSequenceTest);
