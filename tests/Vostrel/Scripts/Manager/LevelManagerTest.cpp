/*
 * Plays a level manager through scene loads and checks what it places, saves and reports. The
 * fixture holds the assets, templates and counts, and building the level scene reads them, so a
 * test changes them or writes save data first and then loads the scene. Assets and save files live
 * on between loads, which is how completing one level decides what the next scene shows. Listeners
 * and observers created ahead of the manager see its first writes, and several tests depend on
 * that order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Template.h"
#include "Engine/Save/SaveStore.h"
#include "Support/AppFixture.h"
#include "Support/FakeAnalytics.h"
#include "Support/ThrowingSubscriber.h"
#include "Vostrel/Scripts/Manager/LevelManager.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

using namespace Engine;
using TestSupport::FakeAnalytics;
using Vostrel::Scripts::Manager::LevelManager;
using Vostrel::Scripts::ReferenceValue::BoolRef;
using Vostrel::Scripts::ReferenceValue::IntRef;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventListener;
using Kind = FakeAnalytics::ReportKind;

namespace {

const Vector3 LEVEL_POSITION{1.0f, 2.0f, 3.0f};

// Counts of the prepared templates given to the manager, then the bonus loop. Tests fill it by
// position, so the order of the fields matters: {2, 3, 2, 3} means 2 tutorial, 3 regular and 2
// bonus levels, with a bonus after every third regular level.
struct LevelSetup {
    int Tutorials = 2;
    int Regulars = 3;
    int Bonuses = 2;
    int BonusLevelLoop = 0;
};

// Reads the level state at the moment the bonus event is raised.
class BonusWatcher : public Component {
public:
    Handle<BoolRef> Flag;
    int Raises = 0;
    // Starts at the opposite of the expected value, as the count below starts at -1, so a handler
    // that never ran cannot look like a correct reading.
    bool FlagAtRaise = true;
    int LevelObjectsAtRaise = -1;
    std::function<int()> CountLevels;
    void Seen() {
        ++Raises;
        FlagAtRaise = Flag->Value();
        LevelObjectsAtRaise = CountLevels();
    }
};

class LevelManagerTest : public TestSupport::AppFixture {
protected:
    static constexpr int LEVEL_SCENE = 1;

    void SetUp() override {
        AppFixture::SetUp();
        StartApp();
    }

    // (Re)creates what an application start provides: assets, analytics, the level scene.
    void StartApp() {
        // The raw pointer is taken before ownership moves to the application. It must be renewed
        // after a restart, together with the assets below.
        auto fake = std::make_unique<FakeAnalytics>();
        Analytics = fake.get();
        App().SetAnalytics(std::move(fake));
        Level = MakeAsset<IntRef>("CurrentLevel");
        BonusActive = MakeAsset<BoolRef>("IsBonusLevelActive");
        BonusStarted = MakeAsset<GameEvent>("BonusLevelStarted");
        // Without clearing, a second call after a restart would append to the old lists, and
        // Configure would still hand out the earlier templates from the front.
        Tutorial.clear();
        Regular.clear();
        Bonus.clear();
        // Four of each kind is the upper limit for the counts in Setup, since Configure takes that
        // many from the front of the vectors without a check.
        for (int i = 0; i < 4; ++i) {
            Tutorial.push_back(MakeTemplate("Tutorial" + std::to_string(i)));
            Regular.push_back(MakeTemplate("Regular" + std::to_string(i)));
            Bonus.push_back(MakeTemplate("Bonus" + std::to_string(i)));
        }
        // The builder reads the fixture when the scene is built, so values a test sets after SetUp
        // still count.
        App().RegisterScene(LEVEL_SCENE, "Level", [this](Scene& s) { BuildLevelScene(s); });
    }

    Template* MakeTemplate(const std::string& name) {
        return MakeAsset<Template>(name, [name](Scene& s) {
            SceneObject* root = s.CreateObject(name);
            root->GetTransform().SetPosition(LEVEL_POSITION);
            root->GetTransform().SetRotation(Quaternion::Euler({0.0f, 90.0f, 0.0f}));
            // The child lets a test see that the whole hierarchy is placed. It is not a root, so
            // PlacedLevels does not count it although its name has the same prefix.
            s.CreateObject(name + "Child", root);
            return root;
        });
    }

    // Copies the fixture's current assets and templates into a manager. A null Level is passed on
    // as it is, which gives the missing asset test its case.
    void Configure(LevelManager& m) const {
        m.CurrentLevel = Level;
        m.IsBonusLevelActive = BonusActive;
        m.BonusLevelStarted = BonusStarted;
        m.BonusLevelLoop = Setup.BonusLevelLoop;
        m.TutorialLevelTemplates.assign(Tutorial.begin(), Tutorial.begin() + Setup.Tutorials);
        m.LevelTemplates.assign(Regular.begin(), Regular.begin() + Setup.Regulars);
        m.BonusLevelTemplates.assign(Bonus.begin(), Bonus.begin() + Setup.Bonuses);
    }

    void BuildLevelScene(Scene& s) {
        if (BeforeManager) BeforeManager(s);
        if (WatchBonus) {
            // Created first, so that its listener is registered before the level manager comes to life.
            SceneObject* o = s.CreateObject("Watcher");
            Watcher = o->AddComponent<BonusWatcher>();
            Watcher->Flag = BonusActive;
            Watcher->CountLevels = [this] { return static_cast<int>(PlacedLevels().size()); };
            auto* listener = o->AddComponent<GameEventListener>();
            listener->Event = BonusStarted;
            listener->Response.Add(Watcher, &BonusWatcher::Seen);
        }
        for (int i = 0; i < Managers; ++i) {
            Configure(*s.CreateObject("LevelManager" + std::to_string(i))->AddComponent<LevelManager>());
        }
    }

    // Loads the level scene in place of whatever is loaded, as scene data does between levels.
    void PlayScene() {
        App().LoadScene(LEVEL_SCENE);
        RunFrames(1);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_EQ(App().ActiveScene()->BuildIndex(), LEVEL_SCENE);
    }

    LevelManager* Manager() { return LevelManager::Instance(); }

    // Names of the level roots placed in the active scene.
    std::vector<std::string> PlacedLevels() {
        std::vector<std::string> out;
        for (SceneObject* root : App().ActiveScene()->RootObjects()) {
            const std::string& n = root->Name();
            // rfind from position 0 matches only at the start of the name, so roots such as
            // LevelManager0 or Watcher are left out.
            if (n.rfind("Tutorial", 0) == 0 || n.rfind("Regular", 0) == 0 || n.rfind("Bonus", 0) == 0) {
                out.push_back(n);
            }
        }
        return out;
    }

    // Gives the name if exactly one level is placed, otherwise a text such as "(2 levels)", so one
    // comparison checks both count and name.
    std::string Placed() {
        std::vector<std::string> levels = PlacedLevels();
        return levels.size() == 1 ? levels.front() : "(" + std::to_string(levels.size()) + " levels)";
    }

    std::vector<int> Completions() const {
        std::vector<int> out;
        for (const auto& r : Analytics->Reports()) {
            if (r.Kind == Kind::LevelCompleted) out.push_back(r.Level);
        }
        return out;
    }

    // Reads the saved bytes directly, past the save store, so tests pin the exact file content. A
    // file that cannot be opened gives an empty text, which never equals an expected content, as
    // those start with BOM.
    std::string FileText(const std::string& key) const {
        std::ifstream in(DataFolder() / key, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    LevelSetup Setup;
    int Managers = 1;
    bool WatchBonus = false;
    // Composes objects of the level scene ahead of the level manager.
    std::function<void(Scene&)> BeforeManager;
    // Belongs to the scene and is replaced at each load while WatchBonus is set, so its counts
    // start again with each scene.
    BonusWatcher* Watcher = nullptr;
    FakeAnalytics* Analytics = nullptr;
    IntRef* Level = nullptr;
    BoolRef* BonusActive = nullptr;
    GameEvent* BonusStarted = nullptr;
    std::vector<Template*> Tutorial, Regular, Bonus;
};

const std::string BOM = "\xEF\xBB\xBF";

// Plays eleven scenes steered by the saved state alone. Level 5 is the third regular level: (5 - 2
// - 1) % 3 = 2 gives Regular2, and 5 - 2 = 3 makes a bonus due. Completing it keeps the number and
// saves the flag, so the next scene shows Bonus0, still under 5. Completing the bonus moves on to
// 6, where (6 - 2 - 1) % 3 = 0 starts over at Regular0.
TEST_F(LevelManagerTest, TwoTutorialLevelsAndABonusLevelAfterEveryThirdLevel) {
    Setup = {2, 3, 2, 3};
    WatchBonus = true;
    struct Step {
        int Level;
        const char* Placed;
        bool Bonus;
    };
    const Step steps[] = {
        {1, "Tutorial0", false}, {2, "Tutorial1", false}, {3, "Regular0", false}, {4, "Regular1", false},
        {5, "Regular2", false},  {5, "Bonus0", true},     {6, "Regular0", false}, {7, "Regular1", false},
        {8, "Regular2", false},  {8, "Bonus1", true},     {9, "Regular0", false},
    };
    int bonusRaises = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("level " + std::to_string(step.Level) + " " + step.Placed);
        PlayScene();
        EXPECT_EQ(Level->Value(), step.Level);
        EXPECT_EQ(Placed(), step.Placed);
        EXPECT_EQ(BonusActive->Value(), step.Bonus);
        if (step.Bonus) ++bonusRaises;
        EXPECT_EQ(Watcher->Raises, step.Bonus ? 1 : 0);
        Manager()->LevelCompletedEvent();
        // What the next scene will read from the save files.
        EXPECT_EQ(App().Saves().LoadBool(LevelManager::IS_BONUS_LEVEL, false),
                  !step.Bonus && (step.Level == 5 || step.Level == 8));
    }
    EXPECT_EQ(Completions(), (std::vector<int>{1, 2, 3, 4, 5, 5, 6, 7, 8, 8, 9}));
    EXPECT_EQ(bonusRaises, 2);
    EXPECT_EQ(FileText(LevelManager::CURRENT_LEVEL_SAVE_KEY), BOM + "10");
    EXPECT_EQ(FileText(LevelManager::IS_BONUS_LEVEL), BOM + "false");
}

// Saves a due bonus directly instead of playing up to it. A listener to the event still finds the
// flag false and no level in the scene, so code that needs either must not read it from there.
TEST_F(LevelManagerTest, BonusListenersRunBeforeTheFlagIsSetAndBeforeTheTemplateExists) {
    Setup = {0, 1, 1, 1};
    WatchBonus = true;
    App().Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, 4);
    App().Saves().SaveBool(LevelManager::IS_BONUS_LEVEL, true);
    PlayScene();
    ASSERT_EQ(Watcher->Raises, 1);
    EXPECT_FALSE(Watcher->FlagAtRaise);
    EXPECT_EQ(Watcher->LevelObjectsAtRaise, 0);
    EXPECT_EQ(Placed(), "Bonus0");
    EXPECT_TRUE(BonusActive->Value());
}

// StartApp makes a new Level asset, so the 2 has to come from the save files. It must follow
// RestartApp, or the fixture would go on using the assets and analytics made before the restart.
TEST_F(LevelManagerTest, LevelNumberSurvivesAnApplicationRestart) {
    PlayScene();
    EXPECT_EQ(Placed(), "Tutorial0");
    Manager()->LevelCompletedEvent();
    RestartApp();
    StartApp();
    PlayScene();
    EXPECT_EQ(Level->Value(), 2);
    EXPECT_EQ(Placed(), "Tutorial1");
}

TEST_F(LevelManagerTest, FirstRunPlacesTheFirstTutorialLevel) {
    // Set to true first, so the false at the end shows that the manager itself writes the flag
    // when it places an ordinary level.
    BonusActive->SetValue(true);
    int notified = 0;
    Level->OnValueChanged.Add([&] { ++notified; });
    PlayScene();
    EXPECT_EQ(Level->Value(), 1);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(Placed(), "Tutorial0");
    EXPECT_FALSE(BonusActive->Value());
}

TEST_F(LevelManagerTest, PlacedLevelKeepsTheTemplatePlacementAtTheSceneRoot) {
    PlayScene();
    SceneObject* level = App().ActiveScene()->FindObject("Tutorial0");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetTransform().Parent(), nullptr);
    EXPECT_EQ(level->GetTransform().Position(), LEVEL_POSITION);
    EXPECT_NE(App().ActiveScene()->FindObject("Tutorial0Child"), nullptr);
}

TEST_F(LevelManagerTest, RegularLevelsRepeatInACycleAfterTheTutorialLevels) {
    Setup = {2, 3, 2, 0};
    // The tutorial levels are taken off first: 9 gives (9 - 2 - 1) % 3 = 0, Regular0, and 10 gives
    // 1, Regular1. The number goes on growing while the templates repeat.
    const std::pair<int, const char*> cases[] = {
        {3, "Regular0"}, {4, "Regular1"}, {5, "Regular2"}, {6, "Regular0"}, {9, "Regular0"}, {10, "Regular1"},
    };
    for (const auto& [level, expected] : cases) {
        SCOPED_TRACE(level);
        App().Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, level);
        PlayScene();
        EXPECT_EQ(Placed(), std::string(expected));
    }
}

TEST_F(LevelManagerTest, WithoutBonusLoopEveryCompletionSavesTheNextNumber) {
    Setup = {2, 3, 2, 0};
    for (int level : {1, 2, 3, 5, 6, 9, 12}) {
        SCOPED_TRACE(level);
        App().Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, level);
        PlayScene();
        Manager()->LevelCompletedEvent();
        EXPECT_EQ(App().Saves().LoadInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, 0), level + 1);
        EXPECT_EQ(Level->Value(), level + 1);
        // With a loop of 0 the flag is not even saved as false; its key stays absent.
        EXPECT_FALSE(App().Saves().HasKey(LevelManager::IS_BONUS_LEVEL));
    }
}

TEST_F(LevelManagerTest, BonusLoopOfOneAlternatesRegularAndBonusLevelsUnderOneNumber) {
    Setup = {1, 2, 2, 1};
    // With one tutorial level, 2 is the first regular number: Regular0 and Bonus0 share 2,
    // Regular1 and Bonus1 share 3, and at 4 both lists of two wrap round to their first template.
    const char* expected[] = {"Tutorial0", "Regular0", "Bonus0", "Regular1", "Bonus1", "Regular0", "Bonus0"};
    for (const char* placed : expected) {
        PlayScene();
        EXPECT_EQ(Placed(), placed);
        Manager()->LevelCompletedEvent();
    }
    EXPECT_EQ(Completions(), (std::vector<int>{1, 2, 2, 3, 3, 4, 4}));
}

TEST_F(LevelManagerTest, CompletingABonusLevelClearsTheFlagReportsItsNumberAndAdvancesByOne) {
    Setup = {2, 3, 2, 3};
    App().Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, 5);
    App().Saves().SaveBool(LevelManager::IS_BONUS_LEVEL, true);
    PlayScene();
    ASSERT_TRUE(BonusActive->Value());
    Manager()->LevelCompletedEvent();
    EXPECT_EQ(Completions(), std::vector<int>{5});
    EXPECT_EQ(FileText(LevelManager::IS_BONUS_LEVEL), BOM + "false");
    EXPECT_EQ(FileText(LevelManager::CURRENT_LEVEL_SAVE_KEY), BOM + "6");
    EXPECT_EQ(Level->Value(), 6);
}

TEST_F(LevelManagerTest, WithoutRegularTemplatesOnlyTheLevelNumberIsLoaded) {
    Setup = {2, 0, 2, 3};
    App().Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, 4);
    // Set before the observer is added, so this write is not counted. The value still being true
    // at the end shows that the manager did not reset it.
    BonusActive->SetValue(true);
    int flagWrites = 0;
    BonusActive->OnValueChanged.Add([&] { ++flagWrites; });
    PlayScene();
    EXPECT_EQ(Level->Value(), 4);
    EXPECT_TRUE(PlacedLevels().empty());
    EXPECT_EQ(flagWrites, 0);
    EXPECT_TRUE(BonusActive->Value());
}

TEST_F(LevelManagerTest, SecondLevelManagerPlacesNoSecondLevel) {
    Managers = 2;
    int notified = 0;
    Level->OnValueChanged.Add([&] { ++notified; });
    PlayScene();
    EXPECT_EQ(PlacedLevels().size(), 1u);
    EXPECT_EQ(notified, 1);
    RunFrames(1);  // the refused one's object goes at the end of the frame
    EXPECT_NE(App().ActiveScene()->FindObject("LevelManager0"), nullptr);
    EXPECT_EQ(App().ActiveScene()->FindObject("LevelManager1"), nullptr);
    EXPECT_EQ(Manager()->Object().Name(), "LevelManager0");
}

TEST_F(LevelManagerTest, LevelNumberBelowOneIsTreatedAsOne) {
    // INT_MIN is the far edge: subtracting from it overflows a signed int, so the number has to be
    // raised to 1 before an index is worked out.
    for (int saved : {0, -5, INT_MIN}) {
        SCOPED_TRACE(saved);
        // Otherwise the warning from the pass before would satisfy the check.
        Logs().Clear();
        App().Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, saved);
        PlayScene();
        EXPECT_EQ(Level->Value(), 1);
        EXPECT_EQ(Placed(), "Tutorial0");
        EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Level number below 1; level 1 is used"));
    }
}

TEST_F(LevelManagerTest, DueBonusLevelWithoutBonusTemplatesPlacesTheRegularLevelAndMovesOn) {
    Setup = {0, 2, 0, 1};
    App().Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, 1);
    App().Saves().SaveBool(LevelManager::IS_BONUS_LEVEL, true);
    BonusActive->SetValue(true);
    PlayScene();
    EXPECT_EQ(Placed(), "Regular0");
    EXPECT_FALSE(BonusActive->Value());
    // The default is true, so a false here must have been stored during the load; a missing key
    // would fail.
    EXPECT_FALSE(App().Saves().LoadBool(LevelManager::IS_BONUS_LEVEL, true));
    EXPECT_TRUE(Logs().Has(LogLevel::Warning,
                           "Bonus level due but LevelManager has no bonus level templates; the regular level is placed"));
    // The stand-in counts as the bonus level: completing it advances.
    Manager()->LevelCompletedEvent();
    // Counted as a regular level, it would make another bonus due under the same number, as the
    // loop is 1, and play would never get past level 1.
    EXPECT_EQ(Completions(), std::vector<int>{1});
    EXPECT_EQ(App().Saves().LoadInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, 0), 2);
    PlayScene();
    EXPECT_EQ(Placed(), "Regular1");
}

TEST_F(LevelManagerTest, StartAndFailureReportTheCurrentLevelOnly) {
    Setup = {2, 3, 2, 3};
    App().Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, 7);
    PlayScene();
    Manager()->LevelStartedEvent();
    Manager()->LevelFailedEvent();
    EXPECT_EQ(Analytics->Reports(),
              (std::vector<FakeAnalytics::Report>{{Kind::LevelStarted, 7}, {Kind::LevelFailed, 7}}));
    EXPECT_EQ(Level->Value(), 7);
    EXPECT_EQ(FileText(LevelManager::CURRENT_LEVEL_SAVE_KEY), BOM + "7");
    EXPECT_FALSE(App().Saves().HasKey(LevelManager::IS_BONUS_LEVEL));
}

TEST_F(LevelManagerTest, SaveWritesTheLevelSetThroughTheInstance) {
    PlayScene();
    Manager()->CurrentLevel->SetValue(3);
    Manager()->Save();
    EXPECT_EQ(FileText(LevelManager::CURRENT_LEVEL_SAVE_KEY), BOM + "3");
}

TEST_F(LevelManagerTest, MissingLevelAssetIsReportedAndNothingIsPlaced) {
    // Cleared before the load, because Configure copies the pointer while the scene is built.
    Level = nullptr;
    PlayScene();
    EXPECT_TRUE(PlacedLevels().empty());
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "LevelManager has no CurrentLevel asset"));
    Manager()->LevelCompletedEvent();
    EXPECT_TRUE(Analytics->Reports().empty());
}

// An observer that fails on every write of the number or of the bonus flag:
// the level is still placed, the flag still written, and every completion
// still advances and saves; each failure is logged with the observer.
struct FailingObserverCase {
    const char* Name;
    bool OnBonusFlag;  // else on CurrentLevel
    bool BonusDue;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of its
// type.
void PrintTo(const FailingObserverCase& c, std::ostream* os) { *os << c.Name; }

class LevelManagerFailingObserver : public LevelManagerTest,
                                    public ::testing::WithParamInterface<FailingObserverCase> {};

TEST_P(LevelManagerFailingObserver, TheLevelIsStillPlacedAdvancedAndSaved) {
    const FailingObserverCase& c = GetParam();
    Setup = {2, 3, 2, 3};
    // Level 4 is a regular level not followed by a bonus; at level 5 a bonus is due.
    const int level = c.BonusDue ? 5 : 4;
    App().Saves().SaveInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, level);
    App().Saves().SaveBool(LevelManager::IS_BONUS_LEVEL, c.BonusDue);
    TestSupport::ThrowingSubscriber* thrower = nullptr;
    // Subscribing before the manager exists makes the observer fail on the very first write during
    // the load.
    BeforeManager = [&](Scene& s) {
        thrower = s.CreateObject("Thrower")->AddComponent<TestSupport::ThrowingSubscriber>();
        if (c.OnBonusFlag) {
            BonusActive->OnValueChanged.Add(thrower, &TestSupport::ThrowingSubscriber::Throw);
        } else {
            Level->OnValueChanged.Add(thrower, &TestSupport::ThrowingSubscriber::Throw);
        }
    };

    PlayScene();
    EXPECT_EQ(Level->Value(), level);
    EXPECT_EQ(Placed(), c.BonusDue ? "Bonus0" : "Regular1");
    EXPECT_EQ(BonusActive->Value(), c.BonusDue);
    EXPECT_EQ(thrower->Calls, 1);

    Manager()->LevelCompletedEvent();
    EXPECT_EQ(Completions(), std::vector<int>{level});
    EXPECT_EQ(Level->Value(), level + 1);
    EXPECT_EQ(FileText(LevelManager::CURRENT_LEVEL_SAVE_KEY), BOM + std::to_string(level + 1));
    EXPECT_EQ(FileText(LevelManager::IS_BONUS_LEVEL), BOM + "false");

    int failures = 0;
    for (const LogEntry& e : Logs().Entries()) {
        if (e.Level != LogLevel::Error) continue;
        ++failures;
        EXPECT_EQ(e.Text, TestSupport::ThrowingSubscriber::FAILURE);
        EXPECT_EQ(e.Context, "Thrower");
    }
    EXPECT_EQ(failures, thrower->Calls);
    // The number is written twice, on load and on completion. The flag asset is written on load
    // alone; completion changes just its saved value.
    EXPECT_EQ(thrower->Calls, c.OnBonusFlag ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelManagerFailingObserver,
                         ::testing::Values(FailingObserverCase{"OnTheLevelAtARegularLevel", false, false},
                                           FailingObserverCase{"OnTheLevelAtABonusLevel", false, true},
                                           FailingObserverCase{"OnTheFlagAtARegularLevel", true, false},
                                           FailingObserverCase{"OnTheFlagAtABonusLevel", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Reads the level manager from its own creation handler, which runs first.
class EarlyLevelReader : public Component {
public:
    LevelManager* Seen = nullptr;

protected:
    void OnCreate() override { Seen = LevelManager::Instance(); }
};

TEST_F(LevelManagerTest, LevelManagerReadBeforeItsCreationIsKept) {
    EarlyLevelReader* reader = nullptr;
    App().RegisterScene(2, "Early", [&](Scene& s) {
        reader = s.CreateObject("Reader")->AddComponent<EarlyLevelReader>();
        Configure(*s.CreateObject("LevelManager")->AddComponent<LevelManager>());
    });
    App().LoadSceneNow(2);
    RunFrames(1);
    ASSERT_NE(reader->Seen, nullptr);
    // The instance was handed out before the manager's creation handler ran. If that handler took
    // it for a rival, the manager would be removed like the second one in
    // SecondLevelManagerPlacesNoSecondLevel, and Seen would point to an object due for
    // destruction.
    EXPECT_EQ(reader->Seen, Manager());
    EXPECT_FALSE(reader->Seen->PendingDestroy());
    EXPECT_EQ(Placed(), "Tutorial0");
}

}  // namespace
