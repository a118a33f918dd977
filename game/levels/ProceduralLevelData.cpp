#include "game/levels/ProceduralLevelData.h"

namespace Classes::Impl::Levels {

void ProceduralLevelData::Describe(engine::FieldTable<ProceduralLevelData>& t) {
    t.Field("Chunks", &ProceduralLevelData::Chunks);
}

}  // namespace Classes::Impl::Levels
