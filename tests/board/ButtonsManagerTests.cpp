/*
 * Checks which kinds merge, which buttons a click gathers for the cannon pass, and what a
 * BaseConnector records. The tests do without the Board template: they make a manager with a
 * chosen number of kinds and set buttons around it by hand. A click gathers its group at once, but
 * the cannon pass receives it during the next frame, so tests look at ClickedButtons before Frames
 * and at `groups` after it. Buttons connect by position and facing, which makes the coordinates in
 * the tables part of each case.
 */
#include "board/BaseConnector.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/log/Log.h"
#include "tests/board/BoardFixture.h"

#include <climits>
#include <cmath>
#include <memory>

using namespace BoardTesting;
using Engine::Vector3;
using Kestrune::Core::ButtonsManager;
using Kestrune::Core::GameButton;

namespace
{
// Unit steps on the board plane. They serve as facings, and one step from a button is where its
// neighbour stands.
constexpr Vector3 East{1, 0, 0};
constexpr Vector3 West{-1, 0, 0};
constexpr Vector3 North{0, 0, 1};
constexpr Vector3 South{0, 0, -1};

using Names = std::vector<std::string>;

class ButtonsManagerFixture : public BoardFixture
{
protected:
    // A manager built in code, with the first `kinds` templates of the board's merge order.
    ButtonsManager& MakeManager(int kinds)
    {
        Engine::SceneObject& object = scene.CreateObject("Manager");
        // Kept inactive while the list is filled, so the manager starts up with its entries in
        // place.
        object.SetActive(false);
        auto& made = object.AddComponent<ButtonsManager>();
        for (int i = 0; i < kinds; ++i)
        {
            Engine::Template entry;
            EXPECT_TRUE(runtime.Service<Engine::AssetDatabase>().LoadTemplate(ButtonPath(i), entry));
            made.buttonsInOrderPrefab.push_back(entry);
        }
        object.SetActive(true);
        // RecordGroups and the tests go through `manager`, which therefore means the manager made
        // last.
        manager = &made;
        return made;
    }
};

// A cannon-pass factory that notes the managers it serves and records their groups.
struct Made
{
    static std::unique_ptr<Kestrune::Core::ICannonPass> Make(ButtonsManager& owner)
    {
        madeFor.push_back(&owner);
        // `recorded` must point at a vector before a manager is created with this factory, as it
        // is dereferenced here.
        return std::make_unique<RecordingCannonPass>(*recorded);
    }
    static inline std::vector<ButtonsManager*> madeFor;
    static inline std::vector<Names>* recorded = nullptr;
};

using ButtonsManagerMerge = ButtonsManagerFixture;
using ButtonsManagerClick = ButtonsManagerFixture;
using BaseConnectorRecord = ButtonsManagerFixture;
} // namespace

// Whether two buttons of these indices merge, and what the next template of the first is, with the
// board's five kinds.
struct MergeCase
{
    // Written straight into the buttons, so indices without any template can be tried as well.
    int index1;
    int index2;
    bool merges;
    // Depends on index1 alone: 2 and 0 do not merge, yet the next of 2 is still 3.
    int next; // -1: none
};

TEST_F(ButtonsManagerMerge, EqualIndicesMergeWhileANextKindExists)
{
    ButtonsManager& rules = MakeManager(KindCount);
    // A merge needs equal indices and an entry at index + 1 in the list 0..4. So -1 merges, its
    // next being 0, while -2 leads to -1 and 4 leads to 5, both outside the list. INT_MAX is there
    // because adding 1 to it would overflow an int.
    const MergeCase cases[] = {
        {0, 0, true, 1},
        {1, 1, true, 2},
        {3, 3, true, 4},
        {4, 4, false, -1},
        {0, 1, false, 1},
        {2, 0, false, 3},
        {5, 5, false, -1},
        {-1, -1, true, 0},
        {-2, -2, false, -1},
        {INT_MAX, INT_MAX, false, -1},
        {INT_MIN, INT_MIN, false, -1},
    };
    // One pair serves all cases; the loop rewrites the indices, which are all these rules look at.
    GameButton& a = Spawn(0, {20, 0, 20});
    GameButton& b = Spawn(0, {30, 0, 30});
    for (const MergeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.index1 << " + " << c.index2);
        a.buttonIndex = c.index1;
        b.buttonIndex = c.index2;
        EXPECT_EQ(rules.CanMergeButtons(a, b), c.merges);
        const Engine::Template* next = rules.GetNextGameButtonPrefab(a);
        // Templates are compared by path, with "none" for a null result.
        EXPECT_EQ(next ? next->Path() : "none", c.next < 0 ? "none" : ButtonPath(c.next));
    }
    ASSERT_NE(rules.GetButtonToBuy(), nullptr);
    EXPECT_EQ(rules.GetButtonToBuy()->Path(), ButtonPath(0));
}

TEST_F(ButtonsManagerMerge, WithThreeKindsTheSecondMergesAndTheThirdDoesNot)
{
    ButtonsManager& rules = MakeManager(3);
    // The length of the list sets the limit, not the assets: 1 leads to entry 2, while 2 would
    // need entry 3, which this manager was not given even though the board has such a kind.
    GameButton& a = Spawn(1, {20, 0, 20});
    GameButton& b = Spawn(1, {30, 0, 30});
    EXPECT_TRUE(rules.CanMergeButtons(a, b));
    a.buttonIndex = b.buttonIndex = 2;
    EXPECT_FALSE(rules.CanMergeButtons(a, b));
    EXPECT_EQ(rules.GetNextGameButtonPrefab(a), nullptr);
}

TEST_F(ButtonsManagerMerge, BrokenEntriesAreReportedAndNeverOffered)
{
    // Opened before the manager exists, so that it catches what is reported while the manager
    // starts up.
    Engine::LogCapture log;
    Engine::SceneObject& object = scene.CreateObject("Manager");
    object.SetActive(false);
    auto& rules = object.AddComponent<ButtonsManager>();
    Engine::Template first, third, tile;
    auto& assets = runtime.Service<Engine::AssetDatabase>();
    ASSERT_TRUE(assets.LoadTemplate(ButtonPath(0), first));
    ASSERT_TRUE(assets.LoadTemplate(ButtonPath(3), third));
    ASSERT_TRUE(assets.LoadTemplate("templates/board/GridTile.json", tile));
    // One sound entry, then three broken in different ways: an empty template, a button whose
    // index 3 does not match its position 2, and a template without a button.
    rules.buttonsInOrderPrefab = {first, Engine::Template(), third, tile};
    object.SetActive(true);

    EXPECT_TRUE(log.Contains("entry 1 has no template", Engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("entry 2 ('templates/board/Button3.json') carries buttonIndex 3"));
    EXPECT_TRUE(log.Contains("entry 3 ('templates/board/GridTile.json') has no GameButton"));
    GameButton& a = Spawn(0, {20, 0, 20});
    GameButton& b = Spawn(0, {30, 0, 30});
    EXPECT_FALSE(rules.CanMergeButtons(a, b)) << "the gap refuses the merge instead of losing a button";
    // From index 2 the next entry is the grid tile, which holds no button, so this merge is
    // refused like the one into the empty entry.
    a.buttonIndex = b.buttonIndex = 2;
    EXPECT_FALSE(rules.CanMergeButtons(a, b));

    // An emptied list must give null rather than a reference to a first entry that is not there.
    rules.buttonsInOrderPrefab.clear();
    EXPECT_EQ(rules.GetButtonToBuy(), nullptr);
}

// A board built in code: buttons at positions with connection points facing given directions; a tap
// on `tapped` gives `group`.
struct Node
{
    const char* name;
    Vector3 at;
    // The order matters: connection points are created in this order and the search follows them
    // in it.
    std::vector<Vector3> facing;
};
struct GroupCase
{
    const char* what;
    std::vector<Node> nodes;
    const char* tapped;
    // In the order of discovery, with the tapped button first.
    Names group;
};

TEST_F(ButtonsManagerClick, TheGroupIsEveryButtonReachedThroughConnectionsEachOnce)
{
    // An equilateral triangle of side 1 for a ring of three.
    const float h = std::sqrt(3.0f) / 2.0f;
    // toC leads from B (1, 0) to C (0.5, h), and toA from C back to A. Each has length 1, since
    // 0.25 + 0.75 = 1, so the corners are as far apart as neighbouring cells.
    const Vector3 toC{-0.5f, 0, h}, toA{-0.5f, 0, -h};
    // A connection leads only the way it faces: with B facing West, a tap on B reaches A, but a
    // tap on A stays alone. Each branch is followed to its end before the next one starts. In the
    // ring of four, C goes West to D, then A, then B, whose North leads back to C and adds
    // nothing; only then does C's East add E.
    const GroupCase cases[] = {
        {"alone", {{"A", {0, 0, 0}, {}}}, "A", {"A"}},
        {"connections into nothing", {{"A", {0, 0, 0}, {East, North}}}, "A", {"A"}},
        {"ring of three from A",
         {{"A", {0, 0, 0}, {East}}, {"B", {1, 0, 0}, {toC}}, {"C", {0.5f, 0, h}, {toA}}},
         "A",
         {"A", "B", "C"}},
        {"ring of three from B",
         {{"A", {0, 0, 0}, {East}}, {"B", {1, 0, 0}, {toC}}, {"C", {0.5f, 0, h}, {toA}}},
         "B",
         {"B", "C", "A"}},
        {"one way, tapped at the end", {{"A", {0, 0, 0}, {}}, {"B", {1, 0, 0}, {West}}}, "A", {"A"}},
        {"one way, tapped at the start", {{"A", {0, 0, 0}, {}}, {"B", {1, 0, 0}, {West}}}, "B", {"B", "A"}},
        {"both ways", {{"A", {0, 0, 0}, {East}}, {"B", {1, 0, 0}, {West}}}, "A", {"A", "B"}},
        {"depth first in connection order",
         {{"A", {0, 0, 0}, {East, North}},
          {"B", {1, 0, 0}, {East}},
          {"C", {0, 0, 1}, {}},
          {"D", {2, 0, 0}, {}}},
         "A",
         {"A", "B", "D", "C"}},
        {"two paths to one button",
         {{"A", {0, 0, 0}, {East, North}},
          {"B", {1, 0, 0}, {North}},
          {"C", {0, 0, 1}, {East}},
          {"D", {1, 0, 1}, {}}},
         "A",
         {"A", "B", "D", "C"}},
        {"ring of four with a tail",
         {{"A", {0, 0, 0}, {East}},
          {"B", {1, 0, 0}, {North}},
          {"C", {1, 0, 1}, {West, East}},
          {"D", {0, 0, 1}, {South}},
          {"E", {2, 0, 1}, {}}},
         "C",
         {"C", "D", "A", "B", "E"}},
        {"unreached neighbours stay out",
         {{"A", {0, 0, 0}, {East}},
          {"B", {1, 0, 0}, {}},
          {"C", {-1, 0, 0}, {East}},
          {"D", {0, 0, 1}, {South}}},
         "A",
         {"A", "B"}},
    };
    for (const GroupCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh manager for each case, so RecordGroups has to be called again for its cannon
        // pass.
        MakeManager(KindCount);
        RecordGroups();
        std::vector<GameButton*> made;
        GameButton* tapped = nullptr;
        for (const Node& n : c.nodes)
        {
            made.push_back(&MakeButton(n.name, n.at, n.facing));
            if (std::string(n.name) == c.tapped) tapped = made.back();
        }
        ASSERT_NE(tapped, nullptr);

        // The group can be read right after the click, and the frame that follows hands the same
        // names over exactly once.
        tapped->Click();
        EXPECT_EQ(NamesOf(manager->ClickedButtons()), c.group);
        Frames(1);
        EXPECT_EQ(groups, std::vector<Names>{c.group});

        for (GameButton* b : made)
            Engine::Destroy(b->Owner());
        // Buttons and manager must be gone before the next case, which reuses the same positions
        // and would otherwise connect to leftovers.
        Engine::Destroy(manager->Owner());
        groups.clear();
        Frames(1);
    }
}

TEST_F(ButtonsManagerClick, TheStepCompletesAtTheNextTweenUpdateWhileThePressesStillPlay)
{
    MakeManager(KindCount);
    RecordGroups();
    GameButton& a = MakeButton("A", {0, 0, 0}, {East});
    GameButton& b = Spawn(0, {1, 0, 0});
    b.Owner().SetName("B");
    // A button built in code has no body of its own, so it gets one here for the press to move.
    a.buttonBody = &a.Owner().CreateChild("Body").GetTransform();

    a.Click();
    EXPECT_TRUE(manager->IsAnimating());
    EXPECT_TRUE(groups.empty()) << "not before the tween library's update";

    Frames(1);
    EXPECT_EQ(groups, (std::vector<Names>{{"A", "B"}}));
    EXPECT_FALSE(manager->IsAnimating());
    EXPECT_TRUE(manager->ClickedButtons().empty());
    // The step is over after one frame, but the bodies are still on their way: below rest at 0
    // and, for B, not yet down at yOffset.
    EXPECT_LT(a.buttonBody->LocalPosition().y, 0.0f);
    EXPECT_LT(b.buttonBody->LocalPosition().y, 0.0f);
    EXPECT_GT(b.buttonBody->LocalPosition().y, b.yOffset);

    // Half a second is enough for the press to go down and come back, and it must not deliver a
    // second group.
    Frames(30);
    EXPECT_NEAR(b.buttonBody->LocalPosition().y, 0.0f, 1e-5f);
    EXPECT_EQ(groups.size(), 1u);
}

TEST_F(ButtonsManagerClick, ASecondClickWhilePendingJoinsTheGroupWithoutASecondStep)
{
    MakeManager(KindCount);
    RecordGroups();
    auto& feedbacks = manager->Owner().AddComponent<Engine::FeedbackPlayer>();
    manager->clickFeedbacks = &feedbacks;
    GameButton& a = Spawn(0, {0, 0, 0});
    // Three units from A, so it can enter the group only by being added, not through a connection.
    GameButton& b = Spawn(0, {3, 0, 0});
    GameButton& c = Spawn(0, {3, 0, 1}); // b's forward connection reaches c
    a.Owner().SetName("A");
    b.Owner().SetName("B");
    c.Owner().SetName("C");

    // Adding and performing are called separately here to see what PerformClick returns: true when
    // it starts a step, false while one is pending.
    manager->AddClickedButton(a);
    EXPECT_TRUE(manager->PerformClick());
    manager->AddClickedButton(b);
    EXPECT_FALSE(manager->PerformClick());
    // A is already in the group, so adding it again must change neither the order nor the count.
    manager->AddClickedButton(a);
    EXPECT_EQ(NamesOf(manager->ClickedButtons()), (Names{"A", "B", "C"}));
    EXPECT_EQ(feedbacks.PlayCount(), 1u);

    Frames(1);
    EXPECT_EQ(groups, (std::vector<Names>{{"A", "B", "C"}}));
    EXPECT_LT(a.buttonBody->LocalPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(b.buttonBody->LocalPosition().y, 0.0f) << "joined buttons are not pressed";
    EXPECT_FLOAT_EQ(c.buttonBody->LocalPosition().y, 0.0f);

    // A is missing from this group, which shows that the finished step left nothing behind.
    b.Click();
    Frames(1);
    EXPECT_EQ(groups.back(), (Names{"B", "C"})) << "the next step starts afresh";
    EXPECT_EQ(feedbacks.PlayCount(), 2u);
}

TEST_F(ButtonsManagerClick, AButtonFreedWhilePendingIsLeftOutOfTheGroup)
{
    MakeManager(KindCount);
    RecordGroups();
    GameButton& a = MakeButton("A", {0, 0, 0}, {East});
    GameButton& b = MakeButton("B", {1, 0, 0});
    // This already gathers B through A's East connection, so B is destroyed while it sits in the
    // pending group.
    manager->AddClickedButton(a);
    Engine::Destroy(b.Owner());
    manager->PerformClick();
    Frames(1);
    // B is dropped altogether; a null entry would show up as "-" in the names.
    EXPECT_EQ(groups, std::vector<Names>{{"A"}});
}

TEST_F(ButtonsManagerClick, EachManagerMakesItsCannonPassAtCreationAndTheNewestIsTheInstance)
{
    Made::recorded = &groups;
    // The factory is shared by all managers, so the old one is kept and put back before the
    // checks, or later tests would get this one.
    const ButtonsManager::CannonPassFactory previous = ButtonsManager::GetCannonPassFactory();
    ButtonsManager::SetCannonPassFactory(&Made::Make);
    ButtonsManager& first = MakeManager(KindCount);
    ButtonsManager& second = MakeManager(KindCount);
    ButtonsManager::SetCannonPassFactory(previous);

    EXPECT_EQ(Made::madeFor, (std::vector<ButtonsManager*>{&first, &second}));
    EXPECT_EQ(ButtonsManager::Instance(), &second);
    GameButton& a = MakeButton("A", {0, 0, 0});
    // Both managers record into `groups`, so a single entry shows that just one of them handled
    // the click.
    a.Click();
    Frames(1);
    EXPECT_EQ(groups, std::vector<Names>{{"A"}});

    Engine::Destroy(second.Owner());
    Frames(1);
    // The first manager is still alive, but it does not take over as the instance.
    EXPECT_EQ(ButtonsManager::Instance(), nullptr);
}

TEST_F(ButtonsManagerClick, AClickWithoutAManagerIsDroppedWithAWarning)
{
    Engine::LogCapture log;
    GameButton& a = MakeButton("A", {0, 0, 0});
    // No manager is made in this test, and the click has to come through with nothing but a
    // warning.
    a.Click();
    EXPECT_TRUE(log.Contains("no ButtonsManager", Engine::LogLevel::Warning));
}

TEST_F(BaseConnectorRecord, TheButtonInFrontAndTheChainItLeadsToAreRecordedOnce)
{
    // The chain runs from A East to B, North to C and West to D. B's West and C's South lead back
    // to buttons already recorded and must not add them twice.
    MakeButton("A", {0, 0, 0}, {East});
    MakeButton("B", {1, 0, 0}, {North, West});
    MakeButton("C", {1, 0, 1}, {West, South});
    MakeButton("D", {0, 0, 1});
    // Next to A, but no connection faces it, so it must stay out.
    MakeButton("Aside", {0, 0, -1});

    Engine::SceneObject& marker = scene.CreateObject("Marker");
    marker.SetActive(false);
    // A's box begins at x = -0.4, so the marker is 0.15 in front of it, at the middle of the box's
    // height.
    marker.GetTransform().SetPosition({-0.55f, 0.2f, 0});
    marker.GetTransform().SetRotation(Engine::Quaternion::LookRotation(East));
    auto& connector = marker.AddComponent<Kestrune::Core::BaseConnector>();
    connector.buttonLayer = ButtonMask;
    connector.startPoint = &marker.GetTransform();
    // Activated after the buttons are in place and its fields are set, so it starts up with
    // everything it needs.
    marker.SetActive(true);
    Frames(1);

    EXPECT_EQ(NamesOf(connector.ConnectedButtons()), (Names{"A", "B", "C", "D"}));

    // Its reach is its radius: a marker farther off records nothing.
    Engine::SceneObject& far = scene.CreateObject("Far");
    far.SetActive(false);
    far.GetTransform().SetPosition({-0.65f, 0.2f, 0});
    far.GetTransform().SetRotation(Engine::Quaternion::LookRotation(East));
    auto& farConnector = far.AddComponent<Kestrune::Core::BaseConnector>();
    farConnector.buttonLayer = ButtonMask;
    farConnector.startPoint = &far.GetTransform();
    // From x = -0.65 the box of A is 0.25 away, just out of reach of a radius of 0.2.
    farConnector.radius = 0.2f;
    far.SetActive(true);
    Frames(1);
    EXPECT_TRUE(farConnector.ConnectedButtons().empty());
}
