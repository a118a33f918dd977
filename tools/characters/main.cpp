// tipsy-characters: writes the characters' content: the skinned meshes of both bodies (body parts, heads,
// clothes presets, passers-by's extras) into content/characters/meshes, the skin and paint materials, the
// male and female body templates, the catalogue the customization reads, the player's template built on
// them, and the scenes that show them;
// then loads every mesh back through the engine and reports its triangles.
#include <CLI/CLI.hpp>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "tools/characters/PlayerTemplate.h"
#include "tools/characters/Templates.h"

namespace fs = std::filesystem;
using namespace engine;
using namespace tipsy::characters;

namespace {

// Makes the file name part of a mesh path: "Teal Spiky" becomes "teal-spiky". Names that differ
// only in case, or in a space against a hyphen, give the same file. The cast to unsigned char is
// needed because tolower is undefined for negative char values.
std::string Slug(const std::string& name) {
    std::string s;
    for (char ch : name)
        s += ch == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Writes files under the content root and remembers each mesh's path and triangle count, which
// Verify and Report use later. Failures are counted rather than thrown, so one bad file doesn't
// stop the rest from being written.
class Writer {
public:
    explicit Writer(fs::path content) : root(std::move(content)) {}

    // Binary mode keeps the line ends as "\n" on every platform. A file that can't be written is
    // logged and counted, but a folder that can't be created throws.
    bool Text(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream out(root / path, std::ios::binary);
        out << text;
        if (out) return true;
        Log::Error("cannot write " + (root / path).string());
        ++failures;
        return false;
    }
    // Inside this class the name Json means this method, which is why the type is spelled
    // engine::Json.
    bool Json(const std::string& path, const engine::Json& j) { return Text(path, j.dump(2) + "\n"); }
    // Writes the mesh and returns its path; its triangles go into the report.
    std::string Mesh(const std::string& path, const MeshFileData& mesh) {
        // The path is returned and counted even if the write failed; the failure shows in the exit
        // code. Writing the same path twice replaces both the file and its count.
        Text(path, mesh.ToText());
        size_t triangles = 0;
        // Triangles holds three indices for each triangle, so 36 indices count as 12.
        for (const auto& p : mesh.SubMeshes) triangles += p.Triangles.size() / 3;
        counts[path] = static_cast<int>(triangles);
        return path;
    }
    // A path that was never written as a mesh counts as 0.
    int Count(const std::string& path) const { return counts.count(path) ? counts.at(path) : 0; }
    // Every mesh read back through the engine's loader, as the game will.
    void Verify() {
        // The mesh paths are relative, so the root has to be set before the first load. Each mesh
        // gets a fresh context, which keeps the logged errors to that mesh alone.
        AssetDatabase::SetContentRoot(root);
        for (const auto& [path, n] : counts) {
            LoadContext ctx("tipsy-characters");
            if (!MeshAsset::Load(path, ctx)) {
                for (auto& e : ctx.Errors()) Log::Error(e);
                ++failures;
            }
        }
    }
    // Counts failed writes and failed loads together, so a mesh that was never written can count
    // twice. Only zero or not zero matters to main.
    int failures = 0;

private:
    fs::path root;
    std::map<std::string, int> counts;
};

// Writes all the meshes of one body and returns where they went. The result keeps pointers into
// `wardrobe` and `extras`, so both vectors must outlive it and must not grow or be reordered
// afterwards.
BodyFiles WriteBody(Writer& w, const Joints& j, const std::string& gender, const BodyShape& shape,
                    std::vector<Garment>& wardrobe, std::vector<Garment>& extras) {
    BodyFiles f{gender, shape, {}, {}, {}, {}, {}};
    const std::string dir = "characters/meshes/" + Slug(gender) + "/";
    // The list must not be empty: its first head also serves as the bare body's Head part, sharing
    // the mesh file instead of writing another.
    const auto heads = gender == "Male" ? MaleHeads() : FemaleHeads();
    for (const HeadStyle& h : heads)
        f.Heads.emplace_back(h.Name, w.Mesh(dir + "head-" + Slug(h.Name) + ".mesh.json",
                                            Head(j, shape, h, gender + " " + h.Name)));
    f.Parts.emplace_back("Head", f.Heads.front().second);
    using Part = engine::MeshFileData (*)(const Joints&, const BodyShape&, const std::string&);
    // These makers share one signature, so a new body part needs only a row here; its name also
    // becomes the file name and the "Mesh." object's name.
    const std::pair<const char*, Part> parts[] = {
        {"Torso", Torso}, {"Arms", Arms}, {"Hands", Hands}, {"Legs", Legs}, {"Feet", Feet}};
    for (auto [name, make] : parts)
        f.Parts.emplace_back(name,
                             w.Mesh(dir + Slug(name) + ".mesh.json", make(j, shape, gender + " " + name)));
    // The clothes type is part of the file name, so a hat and a shirt may share a name.
    for (Garment& g : wardrobe)
        f.Presets.emplace_back(
            &g, w.Mesh(dir + Slug(PartName(g.Part)) + "-" + Slug(g.Name) + ".mesh.json", g.Mesh));
    // These go into the same folder with the same "head-" prefix as the heads above, so a name
    // used in both lists would overwrite the earlier mesh. The same holds for extras and wardrobe
    // garments of one type.
    for (const HeadStyle& h : PasserByHeads(shape.Female))
        f.PasserByHeads.emplace_back(h.Name, w.Mesh(dir + "head-" + Slug(h.Name) + ".mesh.json",
                                                    Head(j, shape, h, gender + " " + h.Name)));
    for (Garment& g : extras)
        f.PasserByClothes.emplace_back(
            &g, w.Mesh(dir + Slug(PartName(g.Part)) + "-" + Slug(g.Name) + ".mesh.json", g.Mesh));
    return f;
}

// A look from garment names of the body's presets and extras.
Dressing Dress(const BodyFiles& b, const std::string& name, const std::string& head, bool dark,
               std::initializer_list<const char*> garments) {
    // The head stays empty until a name matches, and an empty path is how a missing head is
    // noticed.
    Dressing d{name, "", {}, {}, dark};
    for (const auto* heads : {&b.Heads, &b.PasserByHeads})
        for (const auto& [n, path] : *heads)
            if (n == head) d.Head = path;
    if (d.Head.empty()) throw std::runtime_error("no head " + head);
    // Presets are searched before extras and the first match wins. A second garment of the same
    // type replaces the one named earlier, in both maps at once, so the mesh always belongs to the
    // garment.
    for (const char* g : garments) {
        bool found = false;
        for (const auto* list : {&b.Presets, &b.PasserByClothes})
            for (const auto& [garment, path] : *list)
                if (!found && garment->Name == g) {
                    d.Clothes[garment->Part] = garment;
                    d.ClothesMeshes[garment->Part] = path;
                    found = true;
                }
        // An unknown name throws and main doesn't catch it, so a misspelt garment ends the run
        // instead of giving a half-dressed character.
        if (!found) throw std::runtime_error("no garment " + std::string(g));
    }
    return d;
}

// Prints the bare body's triangles, then those drawn when dressed: the chosen head, the clothes
// and the parts no garment hides. For example, a head of 300, a shirt of 200 that hides a torso of
// 150, and other parts of 400 draw 900. Each garment in `typical` must be non-null and have a
// mesh, as Dress ensures.
void Report(const Writer& w, const BodyFiles& b, const Dressing& typical) {
    int bare = 0;
    for (const auto& [name, path] : b.Parts) bare += w.Count(path);
    int dressed = w.Count(typical.Head);
    std::vector<std::string> hidden;
    for (auto& [part, g] : typical.Clothes) {
        dressed += w.Count(typical.ClothesMeshes.at(part));
        hidden.insert(hidden.end(), g->HideParts.begin(), g->HideParts.end());
    }
    // The body's own Head is skipped because the chosen head was already counted.
    for (const auto& [name, path] : b.Parts)
        if (name != "Head" && std::find(hidden.begin(), hidden.end(), name) == hidden.end())
            dressed += w.Count(path);
    std::printf("%-6s body parts %d triangles (head %d); dressed as %s: %d drawn\n", b.Gender.c_str(), bare,
                w.Count(b.Parts.front().second), typical.Name.c_str(), dressed);
    for (const auto& [name, path] : b.Parts)
        if (name != "Head") std::printf("  %-44s %4d\n", path.c_str(), w.Count(path));
    for (const auto* list : {&b.Heads, &b.PasserByHeads})
        for (const auto& [name, path] : *list) std::printf("  %-44s %4d\n", path.c_str(), w.Count(path));
    for (const auto* list : {&b.Presets, &b.PasserByClothes})
        for (const auto& [g, path] : *list) std::printf("  %-44s %4d\n", path.c_str(), w.Count(path));
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the characters' meshes, materials, templates, catalogue and showcase scene"};
    std::string content = "content";
    app.add_option("--content", content,
                   "the content folder; files go to <content>/characters and <content>/scenes")
        ->capture_default_str();
    // Returns from main on --help or a bad option, before anything is deleted.
    CLI11_PARSE(app, argc, argv);

    // The tool owns the mesh folder: what it no longer makes must not linger there.
    fs::remove_all(fs::path(content) / "characters/meshes");
    Writer w(content);
    const Skeleton rig;
    const Joints j(rig);
    const BodyShape male = MaleShape(), female = FemaleShape();
    // The wardrobes are kept in variables because the body files and every Dressing point at
    // garments inside them until the last report.
    auto maleWardrobe = Wardrobe(j, male), femaleWardrobe = Wardrobe(j, female);
    auto maleExtras = PasserByClothes(j, male), femaleExtras = PasserByClothes(j, female);
    BodyFiles m = WriteBody(w, j, "Male", male, maleWardrobe, maleExtras);
    BodyFiles f = WriteBody(w, j, "Female", female, femaleWardrobe, femaleExtras);

    // The three material paths repeat the constants LightSkin, DarkSkin and Paint that the
    // templates refer to; change them together.
    w.Json("characters/materials/skin-light.json", {{"shader", "Standard"}, {"color", "#F1C27D"}});
    w.Json("characters/materials/skin-dark.json", {{"shader", "Standard"}, {"color", "#8D5524"}});
    w.Json("characters/materials/paint.json", {{"shader", "Standard"}, {"color", "#FFFFFF"}});
    w.Json("characters/male.json", BodyTemplate(j, m, std::nullopt));
    w.Json("characters/female.json", BodyTemplate(j, f, std::nullopt));

    // The order counts: the genders passed to Catalogue below and the indices used for the
    // showcase both follow it.
    std::vector<Dressing> passers = {
        Dress(m, "Old Sailor", "Bald", false, {"Striped Tank", "Teal Trousers", "Boots", "Straw Hat"}),
        Dress(m, "Beach Boy", "Teal Spiky", true, {"Green Tee", "Sand Shorts", "Sandals", "Sunglasses"}),
        Dress(m, "Student", "Black Curly", false, {"Purple Sweater", "Jeans", "Blue Sneakers", "Backpack"}),
        Dress(f, "Grandma", "Grey Bun", false, {"Red Dress", "Ballet Flats", "Necklace"}),
        Dress(f, "Surfer", "Blue Ponytail", true, {"Mint Tee", "Orange Skirt", "Flippers", "Headphones"}),
        Dress(f, "Artist", "Purple Bob", false, {"Blue Sweater", "Navy Trousers", "Sneakers", "Beret"}),
    };
    const engine::Json catalogue =
        Catalogue({&m, &f}, passers, {"Male", "Male", "Male", "Female", "Female", "Female"});
    w.Json("characters/catalogue.json", catalogue);
    w.Json("characters/player.json", PlayerTemplate(catalogue, BodyTemplate(j, f, std::nullopt)));

    // Both looks are used twice, in the showcase and as the typical outfits of the report.
    Dressing hero = Dress(m, "Player Male", "Crop", false, {"Red Tee", "Jeans", "Sneakers", "Red Cap"});
    Dressing heroine = Dress(f, "Player Female", "Ponytail", true, {"Summer Dress", "Sandals", "Necklace"});
    // The first three stand in front and the rest behind: Player Male, Player Female and Beach
    // Boy, then Artist, Old Sailor and Surfer.
    w.Json("scenes/characters.json", ShowcaseScene(j, {{&m, hero},
                                                       {&f, heroine},
                                                       {&m, passers[1]},
                                                       {&f, passers[5]},
                                                       {&m, passers[0]},
                                                       {&f, passers[4]}}));
    // The player's looks, both bodies side by side, for the picture of what a player can wear.
    w.Json("scenes/looks.json",
           ShowcaseScene(j, {{&m, Dress(m, "Winter", "Crop", false,
                                        {"Striped Sweater", "Charcoal Trousers", "Boots", "Beanie", "Scarf"})},
                             {&f, Dress(f, "Beach", "Long", true, {"Lagoon Dress", "Sandals", "Sun Hat", "Sunglasses"})},
                             {&m, Dress(m, "Hoodie", "Curly", true,
                                        {"Mint Hoodie", "Shorts", "Blue Sneakers", "Headphones"})},
                             {&f, Dress(f, "Pigtails", "Pigtails", false,
                                        {"Pink Tee", "Teal Skirt", "Ballet Flats", "Bow", "Backpack"})},
                             {&m, Dress(m, "Dapper", "Moustache", false,
                                        {"Dotted Shirt", "Purple Trousers", "Sandals", "Top Hat", "Bow Tie"})},
                             {&f, Dress(f, "Sporty", "Bun", false,
                                        {"Orange Top", "Purple Leggings", "Sneakers", "Beret"})}}));
    // Has to follow the last mesh write, since it checks the meshes recorded so far; its failures
    // also count towards the exit code.
    w.Verify();
    Report(w, m, hero);
    Report(w, f, heroine);
    return w.failures == 0 ? 0 : 1;
}
