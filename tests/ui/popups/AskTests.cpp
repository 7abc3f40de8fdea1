/*
 * Takes questions through AskManager and AskPopup, from Ask to the click on an answer and the
 * hiding of the popup. Ask fills the popup with one button per answer; its second argument freezes
 * time and its third lets the question replace an open one. A click runs the callback, gives time
 * back if that question froze it, logs, and starts the closing animation, in this order. Waiting
 * is counted in frames of 0.1 s, and answers are chosen by taps on the canvas.
 */
#include "core/LoomworkTimeManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/popups/PopupFixture.h"
#include "ui/popups/AskManager.h"
#include "ui/popups/AskPopup.h"

#include <memory>
#include <string>
#include <vector>

using namespace Engine;
using namespace Loomwork::Modules::AskSystem;
using InterfaceTesting::DebugSwitch;
using Loomwork::Core::LoomworkTimeManager;

namespace
{
// The question service: the time manager, the ask manager and its popup (a 0.5 s fade), with a
// label and a row holding the answer button template (a button with an image and a label below).
class AskTest : public InterfaceTesting::PopupFixture
{
protected:
    // In seconds, which makes 5 frames of the 0.1 s that Seconds uses.
    static constexpr float Fade = 0.5f;

    // Everything is built below an inactive service object, so no component wakes before its
    // references are set. Activation comes next, then the two Setup calls, the time manager's
    // before that of the manager that relies on it.
    void SetUp() override
    {
        SceneObject& service = Inactive("Questions");
        time = &service.AddComponent<LoomworkTimeManager>();
        manager = &service.AddComponent<AskManager>();
        RectTransform& panel = Element("Popup", 140, 700, 800, 500, &service);
        popupObject = &panel.Owner();
        popup = &popupObject->AddComponent<AskPopup>();
        fade = &AddFade(*popupObject, Fade);
        SceneObject& label = Element("Question", 0, 300, 800, 200, popupObject).Owner();
        label.SetActive(true);
        popup->questionText = &label.AddComponent<Text>();
        SceneObject& row = Element("Row", 0, 0, 800, 200, popupObject).Owner();
        row.SetActive(true);
        row.AddComponent<HorizontalLayoutGroup>().spacing = 20.0f;
        SceneObject& buttonTemplate = Element("Answer", 0, 0, 300, 150, &row).Owner();
        buttonTemplate.SetActive(true);
        buttonTemplate.AddComponent<Image>();
        // The template sits inside the layout row, so clones made beside it are laid out with it.
        popup->answerButtonPrefab = &buttonTemplate.AddComponent<Button>();
        SceneObject& caption = Element("Caption", 0, 0, 300, 150, &buttonTemplate).Owner();
        caption.SetActive(true);
        caption.AddComponent<Text>();
        // Active in itself, so it would show along with the service; the ask manager's Setup is
        // what hides it.
        popupObject->SetActive(true);
        manager->askPopup = popup;
        Activate(service);
        time->Setup(InterfaceTesting::SetupArgument());
        manager->Setup(InterfaceTesting::SetupArgument());
    }

    // "Sure?" with "Yes" (green) and "No" (red); each callback writes its name and the time scale.
    Question YesNo(const std::string& text = "Sure?")
    {
        return Question(text,
                        {QuestionAnswer("Yes", Color(0.0f, 1.0f, 0.0f, 1.0f), [this] { Record("Yes"); }),
                         QuestionAnswer("No", Color(1.0f, 0.0f, 0.0f, 1.0f), [this] { Record("No"); })});
    }
    void Record(const std::string& name)
    {
        // The time scale in each entry reveals whether the callback ran before or after time was
        // given back. The cast drops fractions, so only whole scales such as 0 and 1 can be told
        // apart.
        journal.push_back(name + " at time scale " +
                          std::to_string(static_cast<int>(runtime.Clock().TimeScale())));
    }
    // A tap on the centre of answer button `index` (laid out first).
    void Click(std::size_t index)
    {
        // New buttons get their place in the row during a frame; without it ScreenRect would be
        // read too early.
        Frame(0.1f);
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_LT(index, popup->Buttons().size());
        Tap(popup->Buttons()[index]->Owner().GetComponent<RectTransform>()->ScreenRect().Center());
    }
    bool Shown() const { return popupObject->ActiveInHierarchy(); }
    // Adding 0.5 rounds to the nearest frame, so 0.7 s is 7 frames even if the product falls just
    // below 7.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 10.0f + 0.5f), 0.1f); }

    LoomworkTimeManager* time = nullptr;
    AskManager* manager = nullptr;
    AskPopup* popup = nullptr;
    SceneObject* popupObject = nullptr;
    Loomwork::Modules::AnimationSystem::FadeAnimationItem* fade = nullptr;
    std::vector<std::string> journal;
};
} // namespace

TEST_F(AskTest, SetupTakesInstanceAndHidesThePopup)
{
    EXPECT_EQ(AskManager::Instance(), manager);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(manager->IsAsking());
    EXPECT_EQ(manager->CurrentQuestion(), nullptr);
}

TEST_F(AskTest, OneButtonPerAnswerInOrderColouredAndLabelledAndAskingAgainReplacesThem)
{
    manager->Ask(YesNo(), false, false);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(popup->questionText->text, "Sure?");
    EXPECT_FALSE(popup->answerButtonPrefab->Owner().ActiveSelf()) << "the template is hidden";
    ASSERT_EQ(popup->Buttons().size(), 2u);
    const char* labels[] = {"Yes", "No"};
    const Color colours[] = {Color(0.0f, 1.0f, 0.0f, 1.0f), Color(1.0f, 0.0f, 0.0f, 1.0f)};
    SceneObject& row = *popup->answerButtonPrefab->Owner().Parent();
    for (std::size_t i = 0; i < 2; ++i)
    {
        SceneObject& clone = popup->Buttons()[i]->Owner();
        EXPECT_TRUE(clone.ActiveSelf());
        EXPECT_EQ(clone.Parent(), &row);
        EXPECT_EQ(clone.SiblingIndex(), static_cast<int>(i) + 1) << "after the template, in answer order";
        EXPECT_EQ(clone.GetComponent<Image>()->color, colours[i]);
        EXPECT_EQ(clone.GetComponentInChildren<Text>()->text, labels[i]);
    }
    // No frame has run since Ask, so the fade is still at its first value.
    EXPECT_FLOAT_EQ(Alpha(*popupObject), 0.0f) << "the opening animation started";

    // A Ref turns null once its object is destroyed, which the check after the frame relies on.
    const Ref<Button> firstYes = popup->Buttons()[0];
    // The first question is still open, so this one has to be forced.
    manager->Ask(Question("Again?", {QuestionAnswer("Ok", Color::White())}), false, true);
    EXPECT_TRUE(firstYes->Owner().IsDestroyRequested());
    ASSERT_EQ(popup->Buttons().size(), 1u);
    // Destruction is only requested by Ask and carried out in this frame; until then the old
    // buttons are still children of the row.
    Frame();
    EXPECT_FALSE(firstYes);
    EXPECT_EQ(row.ChildCount(), 2u) << "the template and the one new button";
}

TEST_F(AskTest, ChoosingAnAnswerRunsItsCallbackThenRestoresTimeThenLogsThenCloses)
{
    // The question and answer lines are written to the log only with this switch on.
    DebugSwitch::Set(true);
    manager->Ask(YesNo(), true, false);
    EXPECT_TRUE(manager->IsAsking());
    EXPECT_FLOAT_EQ(runtime.Clock().TimeScale(), 0.0f);
    EXPECT_TRUE(log.Contains("Question => <color=White>Sure?</color>", LogLevel::Info));
    // The time scale is 0 here, so the opening fade must run on unscaled time.
    Seconds(Fade);
    EXPECT_FLOAT_EQ(Alpha(*popupObject), 1.0f) << "the opening animation plays while time is frozen";

    Click(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"No at time scale 0"}))
        << "the callback runs before time returns";
    EXPECT_FALSE(manager->IsAsking());
    EXPECT_FLOAT_EQ(runtime.Clock().TimeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("Question => <color=White>Sure?</color> Answer => <color=White>No</color>"));
    EXPECT_TRUE(Shown()) << "visible while the closing animation runs";
    // The extra 0.2 s gives the closing sequence two frames beyond the fade itself.
    Seconds(Fade + 0.2f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(popup->Buttons().size(), 2u) << "the buttons stay until the next question";
}

TEST_F(AskTest, ASecondQuestionIsIgnoredUnlessForcedAndAForcedOneLeavesTheFirstUnanswered)
{
    // With logging on, an accepted question would leave a line, so the empty log below shows that
    // the second one was dropped.
    DebugSwitch::Set(true);
    manager->Ask(YesNo("First?"), true, false);
    log.Clear();
    manager->Ask(YesNo("Second?"), false, false);
    EXPECT_EQ(popup->questionText->text, "First?");
    EXPECT_TRUE(log.Lines().empty());

    manager->Ask(YesNo("Third?"), false, true);
    EXPECT_EQ(popup->questionText->text, "Third?");
    EXPECT_EQ(manager->CurrentQuestion()->Text(), "Third?");
    Click(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"Yes at time scale 0"}));
    EXPECT_FALSE(manager->IsAsking());
    // Giving time back depends on the answered question's own flag. The third was asked without a
    // freeze, so the one set by the first remains.
    EXPECT_FLOAT_EQ(runtime.Clock().TimeScale(), 0.0f) << "only the replaced question froze time";
}

TEST_F(AskTest, APopupWithoutAnimationsHidesAtOnceOnAClick)
{
    Destroy(*fade);
    // The fade component is gone only after this frame, so the question must not be asked earlier.
    Frame();
    manager->Ask(YesNo(), false, false);
    Click(0);
    EXPECT_FALSE(Shown());
}

TEST_F(AskTest, AnAnswerWhileTheGameIsPausedByOthersClosesOnlyWhenTimeRunsAgain)
{
    manager->Ask(YesNo(), false, false);
    Seconds(Fade);
    // This question did not freeze time, so answering it does not lift the pause.
    Pause();
    Click(0);
    Seconds(2.0f);
    EXPECT_TRUE(Shown()) << "the closing sequence runs on scaled time";
    runtime.Clock().SetTimeScale(1.0f);
    Seconds(Fade + 0.2f);
    EXPECT_FALSE(Shown());
}

TEST_F(AskTest, AQuestionWithoutAnswersCannotBeAnswered)
{
    // The list is written with its type, because bare braces could also stand for the shared
    // pointer that Question accepts.
    manager->Ask(Question("Nothing to say?", std::vector<QuestionAnswer>{}), true, false);
    Seconds(2.0f);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(popup->Buttons().empty());
    EXPECT_TRUE(manager->IsAsking());
    // Only an answer ends a question, so one without answers keeps time frozen until a forced
    // question replaces it and time is restored in some other way.
    EXPECT_FLOAT_EQ(runtime.Clock().TimeScale(), 0.0f);
}

TEST_F(AskTest, AQuestionAskedDuringTheClosingAnimationIsNotHiddenByIt)
{
    manager->Ask(YesNo("First?"), false, false);
    Seconds(Fade);
    Click(0);
    // Stops 0.2 s into the closing fade of 0.5 s, while the popup is still visible.
    Seconds(0.2f);
    // Needs no force: the first question counts as answered from the click on, even though its
    // popup is still closing.
    manager->Ask(YesNo("Second?"), false, false);
    // Runs beyond the moment when the first closing would have hidden the popup.
    Seconds(Fade + 0.3f);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(popup->questionText->text, "Second?");
    EXPECT_FLOAT_EQ(Alpha(*popupObject), 1.0f);
}

TEST_F(AskTest, OnlyTheFirstClickOfAQuestionCounts)
{
    manager->Ask(YesNo(), true, false);
    Seconds(Fade);
    Click(0);
    // The buttons are still there during the closing fade, so this tap lands on "No" and must not
    // run its callback.
    Click(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"Yes at time scale 0"}));
}

TEST_F(AskTest, AQuestionMadeFromASharedListSeesItsOwnersLaterChanges)
{
    auto answers = std::make_shared<std::vector<QuestionAnswer>>();
    Question question("Shared?", answers);
    // Added after the question was made but before Ask, so the button can only appear if the
    // question shares the list instead of copying it.
    answers->push_back(QuestionAnswer("Late", Color::White()));
    manager->Ask(question, false, false);
    ASSERT_EQ(popup->Buttons().size(), 1u);
    EXPECT_EQ(popup->Buttons()[0]->Owner().GetComponentInChildren<Text>()->text, "Late");
}

TEST_F(AskTest, MissingPartsAreReportedAndChangeNothing)
{
    // Without a popup the question is refused before time is touched, since nobody could answer it
    // and lift the freeze.
    manager->askPopup = nullptr;
    manager->Ask(YesNo(), true, false);
    EXPECT_TRUE(log.Contains("no ask popup", LogLevel::Warning));
    EXPECT_FALSE(manager->IsAsking());
    EXPECT_FLOAT_EQ(runtime.Clock().TimeScale(), 1.0f);

    manager->askPopup = popup;
    // Only this component goes, while the ask manager on the same object stays. The fixture's time
    // pointer must not be used after the next frame.
    Destroy(static_cast<Component&>(*time));
    Frame();
    manager->Ask(YesNo(), true, false);
    EXPECT_TRUE(log.Contains("no time manager", LogLevel::Warning));
    // Without a time manager the question is still asked, and only the freeze is left out.
    EXPECT_TRUE(manager->IsAsking());
    EXPECT_FLOAT_EQ(runtime.Clock().TimeScale(), 1.0f);
}
