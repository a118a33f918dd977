/*
 * Gives the chunk events bodies that do nothing, so an override loses nothing by not calling the
 * base version, and the class itself can be registered as a component.
 */
#include "game/levels/ChunkEventReceiver.h"

#include "engine/core/ComponentRegistry.h"

namespace Classes::Impl::Levels {

void ChunkEventReceiver::OnChunkPositionated(ChunkConnection*, ChunkConnection*) {}
void ChunkEventReceiver::OnChunkAppearBegin() {}
void ChunkEventReceiver::OnChunkAppearEnd() {}
void ChunkEventReceiver::OnChunkDissapearBegin() {}
void ChunkEventReceiver::OnChunkDissapearEnd() {}
void ChunkEventReceiver::OnChunkRestore() {}
void ChunkEventReceiver::OnPlayerEnter() {}

}  // namespace Classes::Impl::Levels

TIPSY_COMPONENT(Classes::Impl::Levels::ChunkEventReceiver);
