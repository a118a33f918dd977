/*
 * Reads and writes mesh files and builds flat-shaded meshes from them. Parse checks the JSON and
 * fills a MeshFileData, in which triangles share vertices; Build then expands it into a Mesh where
 * each triangle has its own three vertices. ToJson and ToText go the other way and round the
 * numbers. The registered loader runs Parse and Build for a path, and MeshAsset::Load calls it
 * through the asset database and passes its errors on to the caller's context.
 */
#include "engine/render/MeshAsset.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// Must name the same keys as kKeyList below, which is the text shown when a key isn't found here.
const char* const kKeys[] = {"name", "bones", "bindPoses", "vertices", "weights", "palette", "submeshes"};
const char* const kKeyList = "name, bones, bindPoses, vertices, weights, palette, submeshes";

Json Rounded(float v, double scale) {
    // With a scale of 1e4, 1.23456 becomes 12346 / 10000 = 1.2346. The work is done in double so
    // that the result prints with few digits.
    double r = std::round(static_cast<double>(v) * scale) / scale;
    if (r == 0) return 0;  // no "-0" in the files
    // Whole numbers are stored as integers and so print as 2, not 2.0. The limit keeps the value
    // well within the integer's range.
    if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
}

// The weights of a vertex as the file stores them: the used influences, rounded, the largest taking what
// rounding left over so they still sum to exactly 1.
std::vector<std::pair<int, long>> Influences(const BoneWeight& w) {
    std::vector<std::pair<int, long>> list;
    for (int k = 0; k < 4; ++k) {
        // Weights are counted in thousandths. An influence below 0.0005 rounds to 0 and is
        // dropped.
        long milli = std::lround(static_cast<double>(w.Weight[k]) * 1000.0);
        if (milli > 0) list.emplace_back(w.BoneIndex[k], milli);
    }
    // A vertex with no weight left follows its first bone fully, as the file format requires at
    // least one influence.
    if (list.empty()) return {{w.BoneIndex[0], 1000}};
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.second > b.second; });
    // Three weights of 1/3 round to 333 each; the first becomes 1000 - 333 - 333 = 334. The sort
    // has put the largest first, where the correction matters least, and its stability keeps ties
    // in their original order.
    long rest = 1000;
    for (size_t i = 1; i < list.size(); ++i) rest -= list[i].second;
    list[0].second = rest;
    return list;
}

// Reads a required or optional array key, reporting a value that is not an array.
const Json* ArrayKey(const Json& j, const char* key, bool required, LoadContext& ctx) {
    // Null means there is nothing to read, whether the key is absent or wrong. Errors are already
    // recorded by then, so callers can simply return.
    if (!j.contains(key)) {
        if (required) ctx.Error(std::string("missing \"") + key + "\"");
        return nullptr;
    }
    if (!j[key].is_array()) {
        PathScope p(ctx, std::string(key));
        ctx.Expected("an array", j[key]);
        return nullptr;
    }
    return &j[key];
}

bool ReadNumber(const Json& v, size_t index, LoadContext& ctx, float& out) {
    if (v.is_number()) {
        out = v.get<float>();
        // A number too large for a float, such as 1e40, turns infinite and is refused like any
        // other bad value.
        if (std::isfinite(out)) return true;
    }
    PathScope p(ctx, index);
    ctx.Expected("a number", v);
    return false;
}

// Accepts 0 up to but not including limit. On failure out is left alone, so callers set it to a
// harmless 0 beforehand.
bool ReadIndex(const Json& v, size_t index, long limit, const std::string& what, LoadContext& ctx,
               long& out) {
    if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < limit) {
        out = static_cast<long>(v.get<long long>());
        return true;
    }
    PathScope p(ctx, index);
    ctx.Expected(what + " from 0 to " + std::to_string(limit - 1), v);
    return false;
}

void ParseBones(const Json& j, LoadContext& ctx, MeshFileData& out) {
    const Json* bones = ArrayKey(j, "bones", false, ctx);
    if (!bones) return;
    {
        // The enclosing block ends this scope before "bindPoses" is read; otherwise errors there
        // would be reported as lying inside "bones".
        PathScope p(ctx, std::string("bones"));
        if (bones->size() > static_cast<size_t>(SkinnedMeshRenderer::MaxBones))
            ctx.Error("at most " + std::to_string(SkinnedMeshRenderer::MaxBones) + " bones, got " +
                      std::to_string(bones->size()));
        for (size_t i = 0; i < bones->size(); ++i) {
            const Json& b = (*bones)[i];
            if (b.is_string() && !b.get<std::string>().empty()) {
                out.Bones.push_back(b.get<std::string>());
                continue;
            }
            PathScope q(ctx, i);
            ctx.Expected("a bone name", b);
        }
    }
    const Json* poses = ArrayKey(j, "bindPoses", true, ctx);
    if (!poses) return;
    PathScope p(ctx, std::string("bindPoses"));
    // Compared with the JSON array, not with out.Bones, because badly formed names are left out of
    // that list and would cause a second, misleading error.
    if (poses->size() != bones->size())
        ctx.Error("expected one bind pose per bone (" + std::to_string(bones->size()) + "), got " +
                  std::to_string(poses->size()));
    for (size_t i = 0; i < poses->size(); ++i) {
        const Json& pose = (*poses)[i];
        PathScope q(ctx, i);
        if (!pose.is_array() || pose.size() != 12) {
            ctx.Expected("12 numbers (three rows of a 3x4 matrix)", pose);
            continue;
        }
        Matrix4x4 m;
        // The numbers run along the rows: k = 5 is row 1, column 1. ToJson writes them in the same
        // order.
        for (size_t k = 0; k < 12; ++k)
            ReadNumber(pose[k], k, ctx, m(static_cast<int>(k / 4), static_cast<int>(k % 4)));
        out.BindPoses.push_back(m);
    }
}

void ParseVertices(const Json& j, LoadContext& ctx, MeshFileData& out) {
    const Json* v = ArrayKey(j, "vertices", true, ctx);
    if (!v) return;
    PathScope p(ctx, std::string("vertices"));
    if (v->size() % 3 != 0)
        ctx.Error("expected x, y, z for each vertex, got " + std::to_string(v->size()) + " numbers");
    for (size_t i = 0; i + 2 < v->size(); i += 3) {
        Vector3 pos;
        // The single & makes all three reads happen, so each bad coordinate gets its own error; &&
        // would stop at the first.
        bool ok = ReadNumber((*v)[i], i, ctx, pos.x) & ReadNumber((*v)[i + 1], i + 1, ctx, pos.y) &
                  ReadNumber((*v)[i + 2], i + 2, ctx, pos.z);
        // A bad vertex still takes its place, so the indices in "weights" and "triangles" keep
        // their meaning for the checks that follow.
        out.Vertices.push_back(ok ? pos : Vector3::zero());
    }
}

// Each vertex: its count of influences (1 to 4), then that many pairs of bone index and weight.
void ParseWeights(const Json& j, LoadContext& ctx, MeshFileData& out) {
    // Needs the bones and vertices to be parsed already: the first decide whether the key is
    // required, the second how many entries to read.
    const Json* w = ArrayKey(j, "weights", !out.Bones.empty(), ctx);
    if (!w) return;
    PathScope p(ctx, std::string("weights"));
    if (out.Bones.empty()) return ctx.Error("weights need \"bones\"");
    const long bones = static_cast<long>(out.Bones.size());
    size_t i = 0;
    while (i < w->size() && out.Weights.size() < out.Vertices.size()) {
        long count = 0;
        // The limit of 5 lets 0 to 4 through, and 0 is refused just below. After a bad count the
        // start of the next vertex is unknown, so reading stops.
        if (!ReadIndex((*w)[i], i, 5, "an influence count", ctx, count)) return;
        if (count == 0 || i + 1 + 2 * static_cast<size_t>(count) > w->size()) {
            PathScope q(ctx, i);
            return ctx.Error("expected 1 to 4 influences, each a bone index and a weight");
        }
        BoneWeight bw;
        bw.Weight[0] = 0;
        float sum = 0;
        for (long k = 0; k < count; ++k) {
            // In [2, 0, 0.75, 3, 0.25] the count 2 is followed by bone 0 at position 1 and bone 3
            // at position 3. The next vertex starts at 1 + 2 * 2 = 5.
            size_t at = i + 1 + 2 * static_cast<size_t>(k);
            long bone = 0;
            float weight = 0;
            ReadIndex((*w)[at], at, bones, "a bone index", ctx, bone);
            if (ReadNumber((*w)[at + 1], at + 1, ctx, weight) && (weight < 0 || weight > 1)) {
                PathScope q(ctx, at + 1);
                ctx.Expected("a weight from 0 to 1", (*w)[at + 1]);
            }
            bw.BoneIndex[k] = static_cast<int>(bone);
            bw.Weight[k] = weight;
            sum += weight;
        }
        // The tolerance accepts weights that were rounded when written, such as three times 0.333,
        // which sum to 0.999.
        if (std::fabs(sum - 1) > 0.01f) {
            PathScope q(ctx, i);
            ctx.Error("the weights of vertex " + std::to_string(out.Weights.size()) + " sum to " +
                      std::to_string(sum) + ", expected 1");
        }
        out.Weights.push_back(bw);
        i += 1 + 2 * static_cast<size_t>(count);
    }
    // Catches both a list that ends too early and numbers left over after the last vertex.
    if (out.Weights.size() != out.Vertices.size() || i != w->size())
        ctx.Error("expected weights for each of the " + std::to_string(out.Vertices.size()) +
                  " vertices and nothing more");
}

void ParsePalette(const Json& j, LoadContext& ctx, MeshFileData& out) {
    const Json* palette = ArrayKey(j, "palette", false, ctx);
    if (!palette) return;
    PathScope p(ctx, std::string("palette"));
    for (size_t i = 0; i < palette->size(); ++i) {
        const Json& c = (*palette)[i];
        std::string why;
        auto colour = c.is_string() ? Color::FromHex(c.get<std::string>(), &why) : std::nullopt;
        if (!colour) {
            PathScope q(ctx, i);
            ctx.Expected("a colour \"#RRGGBB\"", c);
        }
        // White stands in for a bad colour, so the later entries keep their positions and palette
        // indices can still be checked.
        out.Palette.emplace_back(colour.value_or(Color::white()));
    }
}

// Checks vertex and palette indices against what is already in out, so it must run after
// ParseVertices and ParsePalette.
void ParsePart(const Json& s, LoadContext& ctx, MeshFileData& out) {
    MeshFileData::Part part;
    if (!s.is_object()) return ctx.Expected("{\"triangles\": [...], \"colors\": [...]}", s);
    for (auto& [k, v] : s.items()) {
        if (k == "triangles" || k == "colors") continue;
        PathScope p(ctx, k);
        ctx.Error("unknown sub-mesh key; expected triangles, colors");
    }
    if (const Json* t = ArrayKey(s, "triangles", true, ctx)) {
        PathScope p(ctx, std::string("triangles"));
        if (t->size() % 3 != 0) ctx.Error("expected three corners for each triangle");
        const long vertices = static_cast<long>(out.Vertices.size());
        // Stops at the last complete triangle: with 7 indices it reads 6, and the leftover one is
        // covered by the error above.
        for (size_t i = 0; i < t->size() - t->size() % 3; ++i) {
            long v = 0;
            ReadIndex((*t)[i], i, vertices, "a vertex index", ctx, v);
            // A bad index is stored as 0, which keeps the triangle count right for the comparison
            // with "colors" below.
            part.Triangles.push_back(static_cast<uint32_t>(v));
        }
    }
    if (const Json* c = ArrayKey(s, "colors", false, ctx)) {
        PathScope p(ctx, std::string("colors"));
        // Two triangles have 6 corners, so 6 / 3 = 2 palette indices are expected.
        if (c->size() != part.Triangles.size() / 3)
            ctx.Error("expected one palette index per triangle (" +
                      std::to_string(part.Triangles.size() / 3) + "), got " + std::to_string(c->size()));
        const long colours = static_cast<long>(out.Palette.size());
        for (size_t i = 0; i < c->size(); ++i) {
            long index = 0;
            if (colours == 0) {
                PathScope q(ctx, i);
                ctx.Error("a palette index needs \"palette\"");
                break;
            }
            ReadIndex((*c)[i], i, colours, "a palette index", ctx, index);
            part.Colors.push_back(static_cast<int>(index));
        }
    }
    out.SubMeshes.push_back(std::move(part));
}

}  // namespace

// Puts each top-level key on a line of its own with its value in compact form, so a long array
// takes one line. The key goes through Json to be quoted and escaped.
std::string MeshFileData::ToText() const {
    const Json j = ToJson();
    std::string out = "{\n";
    size_t n = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++n)
        out += "  " + Json(it.key()).dump() + ": " + it.value().dump() + (n + 1 < j.size() ? ",\n" : "\n");
    return out + "}\n";
}

Json MeshFileData::ToJson() const {
    Json j = Json::object();
    j["name"] = Name;
    // Bones, bind poses and weights belong together: a mesh without bones writes none of the
    // three, and Parse refuses weights without bones.
    if (!Bones.empty()) {
        j["bones"] = Bones;
        Json poses = Json::array();
        for (const Matrix4x4& m : BindPoses) {
            Json row = Json::array();
            for (int k = 0; k < 12; ++k) row.push_back(Rounded(m(k / 4, k % 4), 1e4));
            poses.push_back(row);
        }
        j["bindPoses"] = poses;
    }
    Json vertices = Json::array();
    for (const Vector3& v : Vertices)
        for (float c : {v.x, v.y, v.z}) vertices.push_back(Rounded(c, 1e4));
    j["vertices"] = vertices;
    if (!Bones.empty()) {
        Json weights = Json::array();
        for (const BoneWeight& w : Weights) {
            auto list = Influences(w);
            weights.push_back(list.size());
            for (auto [bone, milli] : list) {
                weights.push_back(bone);
                // The division gives a float, and 0.334 as a float isn't exact in double. Rounding
                // again to three decimals stores the short number.
                weights.push_back(Rounded(static_cast<float>(milli) / 1000.0f, 1e3));
            }
        }
        j["weights"] = weights;
    }
    if (!Palette.empty()) {
        Json palette = Json::array();
        for (Color32 c : Palette) palette.push_back(static_cast<Color>(c).ToHex(false));
        j["palette"] = palette;
    }
    Json parts = Json::array();
    for (const Part& p : SubMeshes) {
        Json part = {{"triangles", p.Triangles}};
        // The indices are left out when the part has none, because Parse would expect one per
        // triangle.
        if (!p.Colors.empty()) part["colors"] = p.Colors;
        parts.push_back(part);
    }
    j["submeshes"] = parts;
    return j;
}

bool MeshFileData::Parse(const Json& j, LoadContext& ctx, MeshFileData& out) {
    out = {};
    if (!j.is_object()) {
        ctx.Expected("a mesh object {\"vertices\": [...], \"submeshes\": [...]}", j);
        return false;
    }
    size_t before = ctx.Errors().size();
    for (auto& [k, v] : j.items()) {
        if (std::find(std::begin(kKeys), std::end(kKeys), k) != std::end(kKeys)) continue;
        PathScope p(ctx, k);
        ctx.Error(std::string("unknown mesh key; expected one of ") + kKeyList);
    }
    if (j.contains("name")) {
        PathScope p(ctx, std::string("name"));
        FieldCodec<std::string>::Load(out.Name, j["name"], ctx);
    }
    // The order matters: weights are checked against bones and vertices, and sub-meshes against
    // vertices and palette.
    ParseBones(j, ctx, out);
    ParseVertices(j, ctx, out);
    ParseWeights(j, ctx, out);
    ParsePalette(j, ctx, out);
    if (const Json* parts = ArrayKey(j, "submeshes", true, ctx)) {
        PathScope p(ctx, std::string("submeshes"));
        if (parts->empty()) ctx.Error("expected at least one sub-mesh");
        for (size_t i = 0; i < parts->size(); ++i) {
            PathScope q(ctx, i);
            ParsePart((*parts)[i], ctx, out);
        }
    }
    return ctx.Errors().size() == before;
}

// Expects data that Parse accepted, since corners and palette entries are used as indices without
// another check. A square of 4 vertices and 2 triangles becomes 6 mesh vertices, because each
// corner is written again with the normal of its own face.
MeshPtr MeshFileData::Build() const {
    auto mesh = std::make_shared<Mesh>();
    mesh->Name = Name;
    mesh->BoneNames = Bones;
    mesh->BindPoses = BindPoses;
    // Weights are used only if there is one set per source vertex, as they are looked up with the
    // same corner index.
    const bool skinned = !Bones.empty() && Weights.size() == Vertices.size();
    const bool coloured = !Palette.empty();
    for (const Part& part : SubMeshes) {
        // Starts where the previous part ended: after a part with 2 triangles the next one begins
        // at index 6. The count is filled in once the part's triangles are added.
        SubMesh range{static_cast<uint32_t>(mesh->Triangles.size()), 0};
        for (size_t t = 0; t + 2 < part.Triangles.size(); t += 3) {
            const uint32_t corners[3] = {part.Triangles[t], part.Triangles[t + 1], part.Triangles[t + 2]};
            const Vector3& a = Vertices[corners[0]];
            Vector3 normal = Vector3::Cross(Vertices[corners[1]] - a, Vertices[corners[2]] - a).normalized();
            size_t face = t / 3;
            Color32 colour = coloured && face < part.Colors.size() ? Palette[part.Colors[face]]
                                                                   : Color32(255, 255, 255, 255);
            for (uint32_t c : corners) {
                // Takes the index the vertex is about to get, so it has to come before the vertex
                // is added.
                mesh->Triangles.push_back(static_cast<uint32_t>(mesh->Vertices.size()));
                mesh->Vertices.push_back(Vertices[c]);
                mesh->Normals.push_back(normal);
                // Colours are added for all vertices or for none, so the array is either as long
                // as Vertices or empty. Faces without a palette index are white.
                if (coloured) mesh->Colors.push_back(colour);
                if (skinned) mesh->BoneWeights.push_back(Weights[c]);
            }
        }
        range.IndexCount = static_cast<uint32_t>(mesh->Triangles.size()) - range.IndexStart;
        mesh->SubMeshes.push_back(range);
    }
    // Comes last so that the bounds cover the finished vertices.
    mesh->MarkChanged();
    return mesh;
}

bool MeshAsset::IsMeshPath(const std::string& text) {
    static const std::string suffix = ".mesh.json";
    // The suffix alone isn't a path. The length test also comes first to keep the subtraction
    // below from wrapping around on shorter text.
    return text.size() > suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

namespace {

// Registers the loader during static initialisation, as a side effect of setting this constant.
[[maybe_unused]] const bool registered = [] {
    AssetDatabase::RegisterLoader<MeshAsset>([](const std::string& path, AssetDatabase::Errors& errors) {
        std::shared_ptr<MeshAsset> asset;
        Json j;
        if (!ReadJsonFile(AssetDatabase::Resolve(path), path, j, errors)) return asset;
        LoadContext ctx(path);
        MeshFileData data;
        bool ok = MeshFileData::Parse(j, ctx, data);
        // The errors are copied before the result is tested, so the caller learns why no asset
        // came back.
        for (auto& e : ctx.Errors()) errors.push_back(e);
        if (!ok) return asset;
        asset = std::make_shared<MeshAsset>();
        asset->Mesh = data.Build();
        // Records the file as the mesh's origin in place of a generator's description.
        asset->Mesh->Source = path;
        return asset;
    });
    return true;
}();

}  // namespace

MeshPtr MeshAsset::Load(const std::string& path, LoadContext& ctx) {
    AssetDatabase::Errors errors;
    auto asset = AssetDatabase::Load<MeshAsset>(path, &errors);
    for (auto& e : errors) ctx.Error("in \"" + path + "\": " + e);
    // Makes sure a null result comes with at least one error, even if the database gave no reason.
    if (!asset && errors.empty()) ctx.Error("cannot load \"" + path + "\"");
    return asset ? asset->Mesh : nullptr;
}

}  // namespace engine
