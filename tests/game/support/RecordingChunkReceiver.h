// A chunk object that writes every chunk event it gets into a CallRecorder, so tests can assert which events
// reached a chunk's objects and in what order.
#pragma once

#include "game/levels/ChunkEventReceiver.h"
#include "tests/support/SceneFixture.h"

namespace tipsy::test {

class RecordingChunkReceiver : public Classes::Impl::Levels::ChunkEventReceiver {
public:
    CallRecorder* Calls = nullptr;
    Classes::Impl::Levels::ChunkConnection* LastOther = nullptr;
    Classes::Impl::Levels::ChunkConnection* LastMine = nullptr;

    void OnChunkPositionated(Classes::Impl::Levels::ChunkConnection* other,
                             Classes::Impl::Levels::ChunkConnection* mine) override;
    void OnChunkAppearBegin() override { Add("AppearBegin"); }
    void OnChunkAppearEnd() override { Add("AppearEnd"); }
    void OnChunkDissapearBegin() override { Add("DissapearBegin"); }
    void OnChunkDissapearEnd() override { Add("DissapearEnd"); }
    void OnChunkRestore() override { Add("Restore"); }
    void OnPlayerEnter() override { Add("PlayerEnter"); }

private:
    void Add(const char* name);
};

}  // namespace tipsy::test
