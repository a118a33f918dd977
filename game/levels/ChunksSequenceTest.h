// Level-design aid: before its first frame, joins the chunk of CIn to the chunk of COut at height Y, so that
// a designer can see two chunks snap together in a scene.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Ref.h"

namespace Classes::Impl::Levels {

class ChunkConnection;

class ChunksSequenceTest : public engine::Behaviour {
public:
    engine::Ref<ChunkConnection> CIn;
    engine::Ref<ChunkConnection> COut;
    float Y = 0;  // world height of the joined chunk

    static void Describe(engine::FieldTable<ChunksSequenceTest>& t);
    void Start() override;
};

}  // namespace Classes::Impl::Levels
