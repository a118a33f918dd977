// Base component for chunk objects that react to a few of the chunk's events: every event does nothing
// here, so a subclass overrides only what it needs.
#pragma once

#include "engine/core/Behaviour.h"
#include "game/levels/IChunkEventReceiver.h"

namespace Classes::Impl::Levels {

class ChunkEventReceiver : public engine::Behaviour, public IChunkEventReceiver {
public:
    void OnChunkPositionated(ChunkConnection* otherChunkConnection,
                             ChunkConnection* myChunkConnection) override;
    void OnChunkAppearBegin() override;
    void OnChunkAppearEnd() override;
    void OnChunkDissapearBegin() override;
    void OnChunkDissapearEnd() override;
    void OnChunkRestore() override;
    void OnPlayerEnter() override;
};

}  // namespace Classes::Impl::Levels
