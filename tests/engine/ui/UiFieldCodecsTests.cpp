/*
 * Checks the JSON forms of UI values in both directions: reading vectors, colours and alignments,
 * refusing malformed ones by throwing, and writing fields of newly made components through the
 * TypeRegistry. No Runtime is created, so the registry has to know these types without one.
 */
#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"

#include <gtest/gtest.h>

using namespace Engine;
using nlohmann::json;

TEST(UiFieldCodecs, ValuesReadFromTheirFileForms)
{
    // A colour of three numbers gets an alpha of 1, and an alignment may be given by name or by
    // number.
    EXPECT_EQ(json::parse("[1.5, -2]").get<Vector2>(), (Vector2{1.5f, -2}));
    EXPECT_EQ(json::parse("[0.1, 0.2, 0.3]").get<Color>(), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(json::parse("[0, 0, 0, 0.5]").get<Color>(), (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(json::parse("\"LowerRight\"").get<Alignment>(), Alignment::LowerRight);
    EXPECT_EQ(json::parse("4").get<Alignment>(), Alignment::MiddleCenter);
}

TEST(UiFieldCodecs, MalformedValuesThrowForTheReaderToRefuse)
{
    const char* vectors[] = {"[1]", "[1, 2, 3]", "\"1,2\"", "[\"a\", 1]", "{}"};
    for (const char* v : vectors)
        EXPECT_ANY_THROW(json::parse(v).get<Vector2>()) << v;
    const char* colors[] = {"[1, 1]", "[1, 1, 1, 1, 1]", "\"#ffffff\"", "null"};
    for (const char* c : colors)
        EXPECT_ANY_THROW(json::parse(c).get<Color>()) << c;
    // Names are case-sensitive, and a number must be a whole one within the enumeration; 1.5 and
    // true are refused rather than converted.
    const char* alignments[] = {"\"middlecenter\"", "9", "-1", "1.5", "true"};
    for (const char* a : alignments)
        EXPECT_ANY_THROW(json::parse(a).get<Alignment>()) << a;
}

TEST(UiFieldCodecs, RegisteredFieldsWriteTheConstructorDefaults)
{
    struct Case
    {
        const char* type;
        const char* field;
        json expected;
    };
    // Comparison is exact. A float field is widened to double when written, so characterSize is
    // expected as 0.01f: the double 0.01 is a slightly different number.
    const Case cases[] = {
        {"Canvas", "referenceResolution", json::array({1080.0, 1920.0})},
        {"RectTransform", "sizeDelta", json::array({100.0, 100.0})},
        {"Image", "color", json::array({1.0, 1.0, 1.0, 1.0})},
        {"Text", "alignment", "MiddleCenter"},
        {"GridLayoutGroup", "constraint", "Flexible"},
        {"ContentSizeFitter", "horizontalFit", "Unconstrained"},
        {"Slider", "maxValue", 1.0},
        {"CanvasGroup", "blocksRaycasts", true},
        {"Button", "interactable", true},
        {"HorizontalLayoutGroup", "spacing", 0.0},
        {"WorldText", "characterSize", 0.01f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* info = TypeRegistry::Instance().Find(c.type);
        ASSERT_NE(info, nullptr);
        const FieldInfo* field = info->FindField(c.field);
        ASSERT_NE(field, nullptr);
        // The component belongs to no object, so its fields still hold what the constructor gave
        // them. self turns the base pointer into the form that the field's writer takes.
        auto component = info->makeComponent();
        EXPECT_EQ(field->write(info->self(component.get())), c.expected);
    }
}
