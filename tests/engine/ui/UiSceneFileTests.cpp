/*
 * Loads interfaces from JSON template files and checks that the resulting components behave like
 * ones built in code. UiFileTest points the runtime's AssetDatabase at a scratch folder; a test
 * writes a file there, loads it into a Template, and clones that under the fixture's canvas. The
 * good files cover references, enumeration names, layout, clicks and image styles, and the bad
 * ones must make LoadTemplate fail with a message naming the problem. A last test, which needs no
 * files, compares default field values with what the registry writes.
 */
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <filesystem>
#include <fstream>

using namespace Engine;
using UiTesting::UiFixture;

namespace
{
// Writes data files into a folder of the build tree and points the runtime's AssetDatabase at it.
class UiFileTest : public UiFixture
{
protected:
    // The folder is not removed afterwards. Later runs write over the same file names, so a
    // failing template can still be opened and read.
    std::filesystem::path root = std::filesystem::path(KESTRUNE_BINARY_DIR) / "ui-test-assets";
    AssetDatabase& assets = runtime.Service<AssetDatabase>();

    UiFileTest()
    {
        // An output stream does not create missing folders, so the templates folder must exist
        // before the first Write. Creating it again when it is already there is no error.
        std::filesystem::create_directories(root / "templates");
        assets.SetRoot(root.string());
    }
    // The path is relative to root. The temporary stream is destroyed at the end of the statement,
    // which flushes and closes the file, so a load on the next line sees the whole text.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
};

// References are written as an id, not a name: the Button points at playLabel and the Slider at
// fill, and both ids belong to children that appear later in the text, so they can be resolved
// only once the whole tree is known. The root's anchors cover the canvas with a sizeDelta of 0,
// which puts the grid's lower-left corner at the canvas origin.
const char* menuTemplate = R"({"root": {
  "name": "Menu",
  "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
    {"type": "GridLayoutGroup", "fields": {"constraint": "FixedColumnCount", "constraintCount": 1,
                                           "cellSize": [300, 120], "childAlignment": "LowerLeft"}}
  ],
  "children": [
    {"name": "Play", "components": [
      {"type": "RectTransform"},
      {"type": "Image", "fields": {"spriteName": "button", "color": [0.2, 0.4, 1, 1]}},
      {"type": "Button", "fields": {"targetGraphic": {"id": "playLabel"}, "colorTransition": false}}
    ], "children": [
      {"name": "Label", "id": "playLabel", "components": [
        {"type": "RectTransform"},
        {"type": "Text", "fields": {"text": "Play", "alignment": "LowerRight", "fontSize": 40}},
        {"type": "ContentSizeFitter", "fields": {"horizontalFit": "PreferredSize"}}
      ]}
    ]},
    {"name": "Volume", "components": [
      {"type": "RectTransform"},
      {"type": "Image"},
      {"type": "Slider", "fields": {"minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 3.6,
                                    "fillRect": {"id": "fill"}}}
    ], "children": [
      {"name": "Fill", "id": "fill", "components": [{"type": "RectTransform"}]}
    ]}
  ]
}})";
} // namespace

TEST_F(UiFileTest, InterfaceTemplateLoadsWithItsReferencesAndEnumerationNames)
{
    Write("templates/Menu.json", menuTemplate);
    Template menu;
    ASSERT_TRUE(assets.LoadTemplate("templates/Menu.json", menu));
    // The copy is placed under the canvas, so it takes part in layout and pointer input. The
    // checks below look up objects by name, with a slash for each step down.
    SceneObject* copy = menu.Clone(&canvasObject);
    ASSERT_NE(copy, nullptr);
    SceneObject& play = *copy->Find("Play");
    SceneObject& label = *copy->Find("Play/Label");
    SceneObject& volume = *copy->Find("Volume");

    EXPECT_EQ(copy->GetComponent<CanvasGroup>()->alpha, 0.5f);
    auto& grid = *copy->GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid.constraint, GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid.childAlignment, Alignment::LowerLeft);
    EXPECT_EQ(play.GetComponent<Image>()->color, (Color{0.2f, 0.4f, 1, 1}));
    EXPECT_EQ(label.GetComponent<Text>()->alignment, Alignment::LowerRight);
    EXPECT_EQ(label.GetComponent<ContentSizeFitter>()->horizontalFit,
              ContentSizeFitter::FitMode::PreferredSize);
    // References point into the copy, not into the template.
    EXPECT_EQ(play.GetComponent<Button>()->targetGraphic.Get(), label.GetComponent<Text>());
    // The file gives 3.6 with whole numbers on and a range of 0 to 10, so the slider must hold 4
    // even before the first frame.
    auto& slider = *volume.GetComponent<Slider>();
    EXPECT_EQ(slider.fillRect.Get(), copy->Find("Volume/Fill")->GetComponent<RectTransform>());
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f) << "a value from the file is brought into the range on creation";

    // Laid out and clickable like an interface built in code: the grid stacks Play above Volume at
    // the bottom-left, one column of 300 x 120 cells.
    Frame();
    // The single column fills from the top, and LowerLeft sets the whole block on the bottom edge:
    // Volume takes y 0 to 120 and Play, the first child, 120 to 240. The rectangle is valid only
    // after the frame above has run the layout.
    EXPECT_EQ(play.GetComponent<RectTransform>()->Rect(), (UiRect{0, 120, 300, 120}));
    int clicks = 0;
    play.GetComponent<Button>()->OnClick.Subscribe([&clicks] { ++clicks; });
    // The centre of Play's cell: 300 / 2 = 150 across and 120 + 120 / 2 = 180 up. The canvas has
    // its reference size, so units and pixels agree.
    Tap({150, 180});
    EXPECT_EQ(clicks, 1);
    // The value 4 of 10 puts the fill's right anchor at 0.4, which shows that the slider reached
    // the Fill object through the loaded reference.
    EXPECT_NEAR(slider.fillRect->anchorMax.x, 0.4f, 1e-6f);
}

TEST_F(UiFileTest, MasksWrappedTextsAndImageStylesLoadFromATemplate)
{
    Write("templates/Styled.json", R"({"root": {
      "name": "Pages",
      "components": [{"type": "RectTransform"}, {"type": "RectMask"}],
      "children": [
        {"name": "Card", "components": [
          {"type": "RectTransform"},
          {"type": "Image", "fields": {"spriteName": "coin", "cornerRadius": 24, "borderWidth": 4,
                                       "borderColor": [0.1, 0.1, 0.2, 1], "shadowOffset": [0, -6],
                                       "shadowColor": [0, 0, 0, 0.4], "shadowBlur": 8,
                                       "sliceMin": [12, 12], "sliceMax": [12, 16]}}
        ]},
        {"name": "Question", "components": [
          {"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Continue?", "wrap": true}}
        ]}
      ]}})");
    Template styled;
    ASSERT_TRUE(assets.LoadTemplate("templates/Styled.json", styled));
    SceneObject* copy = styled.Clone(&canvasObject);
    ASSERT_NE(copy, nullptr);
    // The mask is listed without any fields, so its mere presence on the copy is the thing to
    // check.
    EXPECT_NE(copy->GetComponent<RectMask>(), nullptr);
    const Image& card = *copy->Find("Card")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(card.cornerRadius, 24);
    EXPECT_FLOAT_EQ(card.borderWidth, 4);
    EXPECT_EQ(card.borderColor, (Color{0.1f, 0.1f, 0.2f, 1}));
    EXPECT_EQ(card.shadowOffset, (Vector2{0, -6}));
    EXPECT_EQ(card.shadowColor, (Color{0, 0, 0, 0.4f}));
    EXPECT_FLOAT_EQ(card.shadowBlur, 8);
    EXPECT_EQ(card.sliceMin, (Vector2{12, 12}));
    // The two slice corners differ in one number, 12 against 16, so a mix-up of sliceMin and
    // sliceMax would be noticed.
    EXPECT_EQ(card.sliceMax, (Vector2{12, 16}));
    EXPECT_TRUE(card.IsSliced());
    EXPECT_TRUE(copy->Find("Question")->GetComponent<Text>()->wrap);
}

// One bad field refuses the whole template. The expected text is a part of the logged error: the
// allowed or unknown name for an enumeration, and the path to the field for a vector of the wrong
// length.
TEST_F(UiFileTest, BadInterfaceValuesRefuseTheFile)
{
    struct Case
    {
        const char* fields;
        const char* message;
    };
    // A number is refused for an alignment in a template, although the plain JSON conversion of
    // Alignment accepts 4. The file format takes names only for this field.
    const Case cases[] = {
        {R"({"type": "Text", "fields": {"alignment": 4}})", "expected one of: UpperLeft"},
        {R"({"type": "Text", "fields": {"alignment": "Centre"}})", "unknown value 'Centre'"},
        {R"({"type": "RectTransform", "fields": {"pivot": [0.5]}})", "/fields/pivot"},
        {R"({"type": "ContentSizeFitter", "fields": {"verticalFit": "Preferred"}})",
         "unknown value 'Preferred'"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fields);
        // A separate file name for each row keeps one row's load apart from the file of another.
        const std::string path = "templates/Bad" + std::to_string(n++) + ".json";
        Write(path, std::string(R"({"root": {"name": "Bad", "components": [)") + c.fields + "]}}");
        // Created anew for each row, so an error logged by an earlier row cannot satisfy this
        // one's check.
        LogCapture log;
        Template t;
        EXPECT_FALSE(assets.LoadTemplate(path, t));
        EXPECT_TRUE(log.Contains(c.message, LogLevel::Error));
    }
}

// Uses plain TEST and no fixture, so the registry is read without a Runtime or a scene.
TEST(UiRegistration, FieldsWriteTheConstructorDefaults)
{
    struct Case
    {
        const char* type;
        const char* field;
        nlohmann::json expected;
    };
    // A reference that points at nothing is written as null, as for targetGraphic, and an
    // enumeration is written as its name, the same form that the template files use.
    const Case cases[] = {
        {"Canvas", "referenceResolution", nlohmann::json::array({1080.0, 1920.0})},
        {"RectTransform", "sizeDelta", nlohmann::json::array({100.0, 100.0})},
        {"Text", "alignment", "MiddleCenter"},
        {"GridLayoutGroup", "constraint", "Flexible"},
        {"ContentSizeFitter", "horizontalFit", "Unconstrained"},
        {"Slider", "maxValue", 1.0},
        {"CanvasGroup", "blocksRaycasts", true},
        {"Button", "targetGraphic", nullptr},
        {"HorizontalLayoutGroup", "spacing", 0.0},
        {"Text", "wrap", false},
        {"Image", "cornerRadius", 0.0},
        {"Image", "shadowColor", nlohmann::json::array({0.0, 0.0, 0.0, 0.0})},
        {"Image", "sliceMax", nlohmann::json::array({0.0, 0.0})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* info = TypeRegistry::Instance().Find(c.type);
        // Stops the test on an unknown type name, because the next line goes through the pointer;
        // the trace above tells which row it was.
        ASSERT_NE(info, nullptr);
        const FieldInfo* field = info->FindField(c.field);
        ASSERT_NE(field, nullptr);
        auto component = info->makeComponent();
        EXPECT_EQ(field->write(info->self(component.get())), c.expected);
    }
}
