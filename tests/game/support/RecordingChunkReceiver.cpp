/*
 * Passes chunk events by name to the recorder a test has attached, and registers the component so
 * that templates can name it.
 */
#include "tests/game/support/RecordingChunkReceiver.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace tipsy::test {

void RecordingChunkReceiver::OnChunkPositionated(Classes::Impl::Levels::ChunkConnection* other,
                                                 Classes::Impl::Levels::ChunkConnection* mine) {
    LastOther = other;
    LastMine = mine;
    Add("Positionated");
}

void RecordingChunkReceiver::Add(const char* name) {
    // Without a recorder the event is dropped, though LastOther and LastMine are still updated.
    if (Calls) Calls->Add(name);
}

}  // namespace tipsy::test

TIPSY_COMPONENT(tipsy::test::RecordingChunkReceiver);
