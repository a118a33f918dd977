// Rows and columns: padding, spacing, alignment, controlled and expanded sizes; cells copied from a template
// and arranged by their parent; rearrangement when children come, go, switch on and off or change size, seen
// by drawing and by hit tests alike; a child's Transform is where it is drawn.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace {

// Describes one child. The float fields go to a LayoutElement, where a negative value stands for
// not set. Initialisers are positional: {{100, 50}, -1, 200, 2, 80, -1} gives a preferred width of
// 200, flexibility 2 and a minimum height of 80, so a field added in the middle would shift every
// table entry.
struct Element {
    Vector2 size{100, 50};
    float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
    float minHeight = -1, preferredHeight = -1;
};

class LayoutGroupTest : public tipsy::test::UITest {
protected:
    // A group whose rectangle is (0, 0, size) on screen.
    template <class Group>
    Group* MakeGroup(Vector2 size) {
        // Each call adds another canvas and overwrites the field, so a test that wants a second
        // group clears the scene first.
        canvas = MakeCanvas();
        RectTransform* rt = MakeRect(canvas, "Group", {0, 0}, {0, 0}, {0, 0}, {0, 0}, size);
        return rt->gameObject()->AddComponent<Group>();
    }
    // The child starts with its anchors and pivot at the centre of the group, so a group that
    // fails to arrange it leaves it visibly away from the expected place. As both anchors are one
    // point, sizeDelta is the child's own size.
    Image* AddChild(LayoutGroup* group, const Element& e) {
        Image* image = MakeImage(group->gameObject(), "Cell", {0, 0, e.size.x, e.size.y});
        image->rectTransform()->anchorMin = image->rectTransform()->anchorMax = {0.5f, 0.5f};
        image->rectTransform()->pivot = {0.5f, 0.5f};
        // A child with nothing set gets no LayoutElement at all, so plain children also test
        // groups that have only the rectangle to go by.
        if (e.minWidth >= 0 || e.preferredWidth >= 0 || e.flexibleWidth >= 0 || e.minHeight >= 0 ||
            e.preferredHeight >= 0) {
            auto* le = image->gameObject()->AddComponent<LayoutElement>();
            le->minWidth = e.minWidth;
            le->preferredWidth = e.preferredWidth;
            le->flexibleWidth = e.flexibleWidth;
            le->minHeight = e.minHeight;
            le->preferredHeight = e.preferredHeight;
        }
        return image;
    }
    // The list is thrown away; the tests read the rectangles as they stand after it was built.
    void Draw() {
        UIDrawList list;
        UISystem::BuildDrawList(scene, list);
    }
    // The rectangle is drawn where its Transform says: its pivot's world position is the pivot on screen.
    static void ExpectTransformWhereDrawn(const RectTransform* rt) {
        // World and screen coordinates are compared without conversion. A cell at {0, 150, 100,
        // 50} with a centred pivot must have its Transform at (50, 175).
        Rect r = rt->ScreenRect();
        Vector3 at = rt->transform()->position();
        EXPECT_NEAR(at.x, r.x + rt->pivot.x * r.width, 1e-3f);
        EXPECT_NEAR(at.y, r.y + rt->pivot.y * r.height, 1e-3f);
    }
    static void ExpectRect(const RectTransform* rt, Rect expected) {
        // The tolerance lets the table give thirds to three decimals, such as 136.667.
        Rect r = rt->ScreenRect();
        EXPECT_NEAR(r.x, expected.x, 1e-2f);
        EXPECT_NEAR(r.y, expected.y, 1e-2f);
        EXPECT_NEAR(r.width, expected.width, 1e-2f);
        EXPECT_NEAR(r.height, expected.height, 1e-2f);
    }
    // The x of each active cell's left edge, in order.
    static std::vector<float> Lefts(const std::vector<Image*>& cells) {
        // Inactive cells are skipped, so the result can be shorter than the input and its indices
        // need not match those of cells. Callers compare the floats exactly, which suits the whole
        // numbers they use.
        std::vector<float> out;
        for (Image* c : cells)
            if (c->gameObject()->activeSelf()) out.push_back(c->rectTransform()->ScreenRect().x);
        return out;
    }

    GameObject* canvas = nullptr;
};

// Each case builds its own group, draws once, then checks every cell three ways: screen rectangle,
// Transform and hit test.
TEST_F(LayoutGroupTest, RowsAndColumnsTable) {
    struct Case {
        const char* what;
        bool vertical;
        Vector2 groupSize;
        RectOffset padding;
        float spacing;
        TextAnchor alignment;
        bool controlWidth, controlHeight, expandWidth, expandHeight;
        std::vector<Element> children;
        std::vector<Rect> expected;  // screen rectangles, the group at (0, 0)
    };
    const Element plain;
    const float third = 1000.0f / 3;
    // y grows upwards, so the top of a 200 high group puts a 50 high cell at y 150. Padding is
    // left, right, top, bottom: in the second case 1000 - 20 leaves 980, the row takes 3 * 100 + 2
    // * 10 = 320, and it starts at 20 + (980 - 320) / 2 = 350. With controlled sizes the preferred
    // widths 100, 200 and 0 leave 700, shared 1:2:1 because expanding counts an unset flexibility
    // as 1, which gives 275, 550 and 175. With too little room, 400 lies half way between the
    // minimum sum 200 and the preferred sum 600, so each cell gets 200.
    const Case cases[] = {
        {"defaults: each child at the start of an equal share of the row, at the top",
         false,
         {1000, 200},
         {},
         0,
         TextAnchor::UpperLeft,
         false,
         false,
         true,
         true,
         {plain, plain, plain},
         {{0, 150, 100, 50}, {third, 150, 100, 50}, {2 * third, 150, 100, 50}}},
        {"padding and spacing, the row centred in the space left",
         false,
         {1000, 200},
         {20, 0, 10, 30},
         10,
         TextAnchor::MiddleCenter,
         false,
         false,
         false,
         false,
         {plain, plain, plain},
         {{350, 85, 100, 50}, {460, 85, 100, 50}, {570, 85, 100, 50}}},
        {"lower right",
         false,
         {1000, 200},
         {0, 40, 0, 20},
         0,
         TextAnchor::LowerRight,
         false,
         false,
         false,
         false,
         {plain, plain},
         {{760, 20, 100, 50}, {860, 20, 100, 50}}},
        {"controlled sizes: preferred widths, then the rest by flexibility; preferred heights at the bottom",
         false,
         {1000, 200},
         {},
         0,
         TextAnchor::LowerLeft,
         true,
         true,
         true,
         false,
         {{{100, 50}, -1, 100, -1, -1, 40}, {{100, 50}, -1, 200, 2, 80, -1}, {{100, 50}, -1, -1, -1, -1, 40}},
         {{0, 0, 275, 40}, {275, 0, 550, 80}, {825, 0, 175, 40}}},
        {"too little room: half way from minimum to preferred widths",
         false,
         {400, 200},
         {},
         0,
         TextAnchor::UpperLeft,
         true,
         false,
         false,
         false,
         {{{50, 50}, 100, 300}, {{50, 50}, 100, 300}},
         {{0, 150, 200, 50}, {200, 150, 200, 50}}},
        {"a column from the top, at the right",
         true,
         {1000, 200},
         {},
         5,
         TextAnchor::UpperRight,
         false,
         false,
         false,
         false,
         {plain, plain, plain},
         {{900, 150, 100, 50}, {900, 95, 100, 50}, {900, 40, 100, 50}}},
        {"a column whose children share its height",
         true,
         {1000, 200},
         {0, 0, 10, 10},
         10,
         TextAnchor::MiddleCenter,
         false,
         true,
         false,
         true,
         {plain, plain, plain},
         {{450, 136.667f, 100, 53.333f}, {450, 73.333f, 100, 53.333f}, {450, 10, 100, 53.333f}}},
    };
    // All group settings come from the case, so no result hangs on the defaults of the group
    // classes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cells of the previous case would otherwise still be there to take the hit tests.
        scene.Clear();
        // The cast gives both branches a common type; pointers to two sibling classes do not
        // convert to each other.
        LayoutGroup* group = c.vertical
                                 ? static_cast<LayoutGroup*>(MakeGroup<VerticalLayoutGroup>(c.groupSize))
                                 : MakeGroup<HorizontalLayoutGroup>(c.groupSize);
        group->padding = c.padding;
        group->spacing = c.spacing;
        group->childAlignment = c.alignment;
        group->childControlWidth = c.controlWidth;
        group->childControlHeight = c.controlHeight;
        group->childForceExpandWidth = c.expandWidth;
        group->childForceExpandHeight = c.expandHeight;
        std::vector<Image*> cells;
        for (const Element& e : c.children) cells.push_back(AddChild(group, e));
        Draw();
        for (size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectRect(cells[i]->rectTransform(), c.expected[i]);
            ExpectTransformWhereDrawn(cells[i]->rectTransform());
            // The expected cells do not overlap, so the centre of each can belong to one cell
            // only.
            Vector2 centre = c.expected[i].center();
            EXPECT_EQ(UISystem::Raycast(scene, centre), cells[i]) << "hit where it is drawn";
        }
    }
}

TEST_F(LayoutGroupTest, CellsCopiedFromATemplateAreArrangedAndFollowEveryChange) {
    auto* group = MakeGroup<HorizontalLayoutGroup>({1000, 200});
    group->childForceExpandWidth = false;
    group->spacing = 10;
    Image* tpl = AddChild(group, {});
    // Switched off before it is copied, which is why each copy has to be switched on.
    tpl->gameObject()->SetActive(false);
    std::vector<Image*> cells;
    // As the progress bars copy their cell: a copy, switched on, given the template's parent and local place.
    auto addCell = [&] {
        GameObject* copy = scene.Instantiate(tpl->gameObject());
        copy->SetActive(true);
        copy->transform()->SetParent(tpl->transform()->parent());
        copy->transform()->setLocalPosition(tpl->transform()->localPosition());
        copy->transform()->setLocalScale(tpl->transform()->localScale());
        cells.push_back(copy->GetComponent<Image>());
    };
    for (int i = 0; i < 4; ++i) addCell();
    Draw();
    EXPECT_EQ(Lefts(cells), (std::vector<float>{0, 110, 220, 330})) << "the inactive template takes no place";

    // Hit tests see a change before anything is drawn.
    addCell();
    // The fifth cell spans x 440 to 540 and y 150 to 200, so this is its centre. No Draw comes
    // between adding it and the hit test, as that would hide a missing update.
    EXPECT_EQ(UISystem::Raycast(scene, {490, 175}), cells[4]);
    EXPECT_EQ(Lefts(cells), (std::vector<float>{0, 110, 220, 330, 440}));

    // The numbers equal those of the first four cells, but they now belong to cells 0, 2, 3 and 4,
    // each later one having moved left by 110.
    cells[1]->gameObject()->SetActive(false);
    Draw();
    EXPECT_EQ(Lefts(cells), (std::vector<float>{0, 110, 220, 330}))
        << "a switched-off cell leaves a gap closed";
    cells[1]->gameObject()->SetActive(true);
    // The group does not control widths, so it takes the cell's own: the next one starts at 200 +
    // 10 = 210.
    cells[0]->rectTransform()->sizeDelta = {200, 50};
    Draw();
    EXPECT_EQ(Lefts(cells), (std::vector<float>{0, 210, 320, 430, 540})) << "a wider cell pushes the rest";

    scene.Destroy(cells[2]->gameObject());
    Step();
    // The pointer must leave the vector before Lefts runs, since Lefts reads through every entry.
    // From here cells[3] is the cell that was added last.
    cells.erase(cells.begin() + 2);
    Draw();
    EXPECT_EQ(Lefts(cells), (std::vector<float>{0, 210, 320, 430}))
        << "a destroyed cell is gone from the row";

    cells[3]->transform()->setLocalPosition({0, 0, 0});
    Draw();
    EXPECT_EQ(Lefts(cells), (std::vector<float>{0, 210, 320, 430}))
        << "a cell moved by hand goes back to its place";
    for (Image* c : cells) ExpectTransformWhereDrawn(c->rectTransform());
}

// Sizes go up the tree and places come down: a row's preferred height is that of its cell plus
// padding, 70 + 10 = 80 and 120 + 10 = 130, and the column must place the rows before their cells
// can be placed.
TEST_F(LayoutGroupTest, AColumnOfRowsTakesEachRowsPreferredHeight) {
    auto* column = MakeGroup<VerticalLayoutGroup>({1000, 600});
    column->childControlWidth = column->childControlHeight = true;
    column->childForceExpandHeight = false;
    column->spacing = 20;
    std::vector<RectTransform*> rows;
    for (float height : {70.0f, 120.0f}) {
        // The 10 by 10 size is a decoy that the column has to replace, as it controls both width
        // and height.
        RectTransform* row =
            MakeRect(column->gameObject(), "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
        auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        h->padding = {5, 5, 5, 5};
        // Without this the cell would keep its own height of 50 instead of the preferred one.
        h->childControlHeight = true;
        h->childForceExpandHeight = false;
        AddChild(h, {{100, 50}, -1, -1, -1, -1, height});
        rows.push_back(row);
    }
    Draw();
    ExpectRect(rows[0], {0, 600 - 80, 1000, 80});
    ExpectRect(rows[1], {0, 600 - 80 - 20 - 130, 1000, 130});
    // The rows arranged their own cells inside the places they were given.
    RectTransform* cell = rows[1]->transform()->GetChild(0)->gameObject()->GetComponent<RectTransform>();
    // The second row spans y 370 to 500; inside its padding of 5 the cell spans 375 to 495. Its
    // width stays 100 because the row does not control widths.
    ExpectRect(cell, {5, 600 - 80 - 20 - 5 - 120, 100, 120});
}

TEST_F(LayoutGroupTest, IgnoredAndDisabledGroupsLeaveChildrenAlone) {
    auto* group = MakeGroup<HorizontalLayoutGroup>({1000, 200});
    group->childForceExpandWidth = false;
    Image* a = AddChild(group, {});
    Image* b = AddChild(group, {});
    b->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    // Measured from the centre of the group at (500, 100): the cell's centre goes to x 800 and its
    // left edge to 750.
    b->rectTransform()->setAnchoredPosition({300, 0});
    Draw();
    ExpectRect(a->rectTransform(), {0, 150, 100, 50});
    {
        SCOPED_TRACE("ignoreLayout keeps its own anchored place");
        ExpectRect(b->rectTransform(), {750, 75, 100, 50});
    }

    // The group goes off before the cell is moved, or the next Draw would put it back. The
    // expected rectangle, centred on (500, 100), also requires that the earlier arranging left the
    // cell's anchors at the centre.
    group->setEnabled(false);
    a->rectTransform()->setAnchoredPosition({0, 0});
    Draw();
    SCOPED_TRACE("a disabled group arranges nothing");
    ExpectRect(a->rectTransform(), {450, 75, 100, 50});
}

}  // namespace
