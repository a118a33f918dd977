// What objects on a chunk are told about the chunk's moments: moved, appearing, disappearing, restored at a
// restart, entered by the player. The chunk finds every component that implements it among its active
// objects.
#pragma once

namespace Classes::Impl::Levels {

class ChunkConnection;

class IChunkEventReceiver {
public:
    virtual ~IChunkEventReceiver() = default;

    // The chunk was moved. After a join: the previous chunk's exit and this chunk's entry; otherwise both
    // null.
    virtual void OnChunkPositionated(ChunkConnection* otherChunkConnection,
                                     ChunkConnection* myChunkConnection) = 0;
    virtual void OnChunkAppearBegin() = 0;
    virtual void OnChunkAppearEnd() = 0;
    virtual void OnChunkDissapearBegin() = 0;
    virtual void OnChunkDissapearEnd() = 0;
    // The level restarts at this chunk (or an earlier one) and the chunk is put back as it was.
    virtual void OnChunkRestore() = 0;
    // The player has just become the chunk's occupant.
    virtual void OnPlayerEnter() = 0;
};

}  // namespace Classes::Impl::Levels
