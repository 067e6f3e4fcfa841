// GamePlayHandler.cpp -- the level controller.
#include "level/GamePlayHandler.h"

#include "level/CollectableObjects.h"
#include "level/LevelTools.h"
#include "level/PrankRunner.h"
#include "level/TaskEntryPop.h"
#include "level/UIManager.h"
#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"
#include "shell/SceneNames.h"

namespace {

// Opening-shot length in seconds by [level][mode].
constexpr float kStartShot[8][3] = {
    {11.01f, 9.53f, 5.01f}, {6.48f, 8.53f, 10.18f}, {6.05f, 7.03f, 10.02f}, {4.38f, 9.03f, 7.47f},
    {5.56f, 6.05f, 11.48f}, {6.08f, 9.0f, 6.1f},    {5.59f, 5.0f, 7.17f},   {8.51f, 3.45f, 9.59f},
};

// Closing-shot lengths; pairs not listed keep the stored value.
struct EndShot {
    // Mode comes first here, while `kStartShot` is indexed by level first; mind the order when
    // adding a row.
    int mode, level;
    float seconds;
};
constexpr EndShot kEndShot[] = {
    {0, 1, 5.46f}, {0, 2, 5.32f},                                 //
    {1, 1, 4.22f}, {1, 2, 12.54f}, {1, 5, 17.34f}, {1, 7, 8.5f},  //
    {2, 0, 7.17f}, {2, 1, 10.09f}, {2, 4, 9.53f},  {2, 5, 6.17f}, {2, 6, 5.0f},
};

void SetActive(const ph::Ref<ph::GameObject>& ref, bool on, const char* what) {
    if (ph::GameObject* go = ref.Live(what)) go->SetActive(on);
}

// Wakes (on) or sends away each character of a level's list, a woken one on the start spot when
// there is one, and shows or hides the teachers' projection on the interface with them.
void ShowCharacters(std::vector<ph::Ref<ph::GameObject>>& characters, bool on, ph::GameObject* spot,
                    const char* what) {
    for (auto& c : characters) {
        ph::GameObject* character = c.Live(what);
        if (!character) continue;
        // Moved before it is woken, so it is already in place when it becomes active. All
        // characters of the list get the same spot.
        if (on && spot) character->SetPosition(spot->Position());
        character->SetActive(on);
    }
    // One projection serves both lists, so it follows the last call: hiding the students hides it
    // even if teachers are still about.
    if (UIManager* ui = UIManager::instance.Live("UIManager.TeacherProjection"))
        SetActive(ui->TeacherProjection, on, "UIManager.TeacherProjection");
}

}  // namespace

void GamePlayHandler::Describe(ph::TypeBuilder<GamePlayHandler>& t) {
    using G = GamePlayHandler;
    t.Field("FootStep", &G::FootStep);
    t.Field("LooseCam", &G::LooseCam);
    t.Field("Modes", &G::Modes);
    t.Field("TimeHandler", &G::TimeHandler);
    t.Field("Player", &G::Player);
    t.Field("CanvasPlayer", &G::CanvasPlayer);
    t.Field("M0_Env", &G::M0_Env);
    t.Field("M1_Env", &G::M1_Env);
    t.Field("M2_Env", &G::M2_Env);
    t.Field("TaskNO", &G::TaskNO);
    t.Field("MansionEnterPos", &G::MansionEnterPos);
    t.Property<float>("StartCamLength", [](G& g) { return g.startCamLength(); });
    t.Property<float>("EndCamLength", [](G& g) { return g.endCamLength(); });
    t.Property<int32_t>("FootNo", [](G& g) { return g.footNo(); });
    // Keep these names equal to the strings given to Invoke and InvokeRepeating below
    // ("LevelComplt", "LevelFail", "NextFootStep").
    t.Operation("OnLevelStart", &G::OnLevelStart);
    t.Operation("TaskDone", &G::TaskDone);
    t.Operation("EnterMansion", &G::EnterMansion);
    t.Operation("NextFootStep", &G::NextFootStep);
    t.Operation("LooseCutCam", &G::LooseCutCam);
    t.Operation("LevelComplt", &G::LevelComplt);
    t.Operation("LevelFail", &G::LevelFail);
    t.Operation("ActivePlayer", &G::ActivePlayer);
    t.Operation("ActiveProps", &G::ActiveProps);
    t.Operation("DeActivePlayer", &G::DeActivePlayer);
    t.Operation("DisActivateTeacher", &G::DisActivateTeacher);
    t.Operation("DisActivateStudents", &G::DisActivateStudents);
}

GameLevels* GamePlayHandler::CurrentLevel(const char* what) {
    GamePlayHandler* g = instance.Live(what);
    GameManager* gm = GameManager::instance.Live(what);
    if (!g || !gm) return nullptr;
    // Both numbers come from GameManager and may name a level that does not exist; with three
    // modes, for example, Mode 3 is refused here.
    if (gm->Mode < 0 || static_cast<size_t>(gm->Mode) >= g->Modes.size() || gm->LevelSelected < 0 ||
        static_cast<size_t>(gm->LevelSelected) >= g->Modes[gm->Mode].Levels.size()) {
        ph::Log::Error(std::string("level catalogue has no mode ") + std::to_string(gm->Mode) +
                       " level " + std::to_string(gm->LevelSelected) + "; skipped " + what);
        return nullptr;
    }
    // Points into the `Modes` vectors, so it holds only until one of them is resized. The methods
    // here look the level up afresh each time and do not keep the pointer.
    return &g->Modes[gm->Mode].Levels[gm->LevelSelected];
}

// The same lookup as CurrentLevel, but it logs nothing when there is no level, for callers to whom
// that is a normal case.
GameLevels* GamePlayHandler::CurrentLevelQuiet() {
    GamePlayHandler* g = instance.Get();
    GameManager* gm = GameManager::instance.Get();
    if (!g || !gm || gm->Mode < 0 || static_cast<size_t>(gm->Mode) >= g->Modes.size())
        return nullptr;
    auto& levels = g->Modes[static_cast<size_t>(gm->Mode)].Levels;
    if (gm->LevelSelected < 0 || static_cast<size_t>(gm->LevelSelected) >= levels.size())
        return nullptr;
    return &levels[static_cast<size_t>(gm->LevelSelected)];
}

void GamePlayHandler::Awake() {
    if (!instance.Get()) instance = this;
}

void GamePlayHandler::Start() {
    GameManager* gm = GameManager::instance.Live("GamePlayHandler start");
    GameLevels* level = CurrentLevel("GamePlayHandler start");
    if (!gm || !level) {
        // Saved or scripted state that names no level: back to the menu rather than a broken run.
        ph::Log::Error("level scene: no such level; returning to the main menu");
        // `gm` can be the missing part, and then there is nothing to change the scene with.
        if (gm) gm->ChangeScene(scenes::kMainMenu, false);
        return;
    }
    if (SoundManager* s = Sounds())
        s->PlayBackgroundMusic(Clip(&AudioClipsSource::GamePlayClip, "GamePlayClip"));
    switch (gm->Mode) {
        case 2: SetActive(M2_Env, true, "GamePlayHandler.M2_Env"); break;
        case 1: SetActive(M1_Env, true, "GamePlayHandler.M1_Env"); break;
        case 0:
            // The first level of mode 0 plays in the environment of mode 2. The mode alone
            // therefore does not tell which environment is up; ActiveEnvironment looks at which
            // one is active.
            SetActive(gm->LevelSelected == 0 ? M2_Env : M0_Env, true,
                      "GamePlayHandler environment");
            break;
        default: break;
    }
    if (UIManager* ui = UIManager::instance.Live("UIManager.ObjectivePanelStart")) {
        ph::GameObject* panel = ui->ObjectivePanelStart.Get();
        ph::GameObject* first = panel ? panel->GetChild(0) : nullptr;
        if (ph::Text* text = first ? first->GetComponent<ph::Text>() : nullptr)
            text->text = level->ObjectiveText;
        else
            ph::Log::Warning("objective panel has no text on its first child; objective not shown");
    }
    // These props are already there during the opening shot; the player, the characters and the
    // `Props` entries wait for OnLevelStart.
    SetActive(level->PropContainer, true, "level PropContainer");
    SetActive(level->StartCutCam, true, "level StartCutCam");
    // The handle is kept so that CancelOpeningShot can stop the wait.
    m_openingShot = StartRoutine(StartCutCamLength());
}

ph::Routine GamePlayHandler::StartCutCamLength() {
    if (GameManager* gm = GameManager::instance.Get()) {
        // These limits are the dimensions of `kStartShot`. Mode 2, level 0 reads [0][2] and waits
        // 5.01 seconds; a pair outside the table waits for the length already stored.
        if (gm->Mode >= 0 && gm->Mode < 3 && gm->LevelSelected >= 0 && gm->LevelSelected < 8)
            StartCamLength = kStartShot[gm->LevelSelected][gm->Mode];
    }
    co_await ph::WaitSeconds{StartCamLength};
    // Zero means that no opening shot is running. It is set before the level starts, so the handle
    // never refers to a finished wait from then on.
    m_openingShot = 0;
    OnLevelStart();
}

ph::Routine GamePlayHandler::EndCutCamLength() {
    if (GameManager* gm = GameManager::instance.Get()) {
        // Mode 1, level 2 waits 12.54 seconds; mode 0, level 0 has no row and leaves
        // `EndCamLength` as it is.
        for (const EndShot& e : kEndShot)
            if (e.mode == gm->Mode && e.level == gm->LevelSelected) EndCamLength = e.seconds;
    }
    co_await ph::WaitSeconds{EndCamLength};
    UIManager* ui = UIManager::instance.Live("UIManager.OpenLevelComplete");
    // Comes on before the closing camera goes off, and the panel opens last.
    if (ui) SetActive(ui->MainCameraSolid, true, "UIManager.MainCameraSolid");
    if (GameLevels* level = CurrentLevel("closing shot")) {
        if (ph::GameObject* cam = level->EndCutCam.Get()) cam->SetActive(false);
    }
    if (ui) ui->OpenLevelComplete();
}

void GamePlayHandler::CancelOpeningShot() {
    // Stopping the routine also drops the OnLevelStart call at its end, so whoever cancels the
    // shot has to start the level.
    StopRoutine(m_openingShot);
    m_openingShot = 0;
}

void GamePlayHandler::OnLevelStart() {
    GameLevels* level = CurrentLevel("GamePlayHandler.OnLevelStart");
    if (!level) return;
    if (UIManager* ui = UIManager::instance.Live("UIManager.ObjectivePanelStart"))
        SetActive(ui->ObjectivePanelStart, false, "UIManager.ObjectivePanelStart");
    SetActive(level->StartCutCam, false, "level StartCutCam");
    ActivePlayer();
    ActivateTeacher();
    ActiveProps();
    ActivateStudents();
    // Has to be back at 0 before LevelTools::Refresh and the start rows run, since the tools on
    // offer depend on the current task.
    TaskNO = 0;
    if (UIManager* ui = UIManager::instance.Live("UIManager.TaskText")) {
        if (ph::Text* t = ui->TaskText.Live("UIManager.TaskText"); t && !level->TasksText.empty())
            t->text = level->TasksText[0];
    }
    // The countdown starts here, so the opening shot costs the player no time.
    SetActive(TimeHandler, true, "GamePlayHandler.TimeHandler");
    LevelTools::Refresh();
    PrankRunner::React(Trigger::LevelStart, *this);  // a level's own start rows (no hand ...)
    // First after 0.3 seconds, then once a second.
    InvokeRepeating("NextFootStep", 0.3, 1.0);
}

void GamePlayHandler::SetPlayerHud(bool on) {
    ph::GameObject* holder = CanvasPlayer.Live("GamePlayHandler.CanvasPlayer");
    // Only the Canvas component is switched and its object stays active. FirstHints reads the same
    // flag to tell whether the level is in play.
    if (auto* canvas = holder ? holder->GetComponent<ph::Canvas>() : nullptr)
        canvas->SetEnabled(on);
}

void GamePlayHandler::ActivePlayer() {
    GameLevels* level = CurrentLevel("GamePlayHandler.ActivePlayer");
    // A level without a player spot leaves the player and the HUD as they are.
    if (!level || !level->PlayerPos.Get()) return;
    ph::GameObject* player = Player.Live("GamePlayHandler.Player");
    if (!player) return;
    ph::GameObject* spot = level->PlayerPos.Get();
    // The player is placed first and woken after that, so Teleport's switching of the controllers
    // is not used here.
    player->SetPosition(spot->Position());
    player->SetRotation(spot->Rotation());
    player->SetActive(true);
    // Update brings a fallen player back to this spot.
    m_startSpot = spot;
    SetPlayerHud(true);
}

void GamePlayHandler::ActivateTeacher() {
    GameLevels* level = CurrentLevel("GamePlayHandler.ActivateTeacher");
    if (!level || level->Teacher.empty()) return;
    // Only the first position is used, for all teachers of the level. Without one they wake where
    // the scene has them.
    ph::GameObject* start = level->TeacherPos.empty() ? nullptr : level->TeacherPos[0].Get();
    ShowCharacters(level->Teacher, true, start, "level Teacher");
}

void GamePlayHandler::ActiveProps() {
    GameLevels* level = CurrentLevel("GamePlayHandler.ActiveProps");
    if (!level) return;
    for (auto& p : level->Props) SetActive(p, true, "level Props entry");
}

void GamePlayHandler::ActivateStudents() {
    GameLevels* level = CurrentLevel("GamePlayHandler.ActivateStudents");
    if (!level || level->Students.empty()) return;
    ShowCharacters(level->Students, true, level->StudentsPos.Get(), "level Students entry");
}

void GamePlayHandler::DeActivePlayer() {
    GameLevels* level = CurrentLevel("GamePlayHandler.DeActivePlayer");
    // The same condition as in ActivePlayer, so a level that did not bring the player in does not
    // send it away either.
    if (!level || !level->PlayerPos.Get()) return;
    SetPlayerHud(false);
    SetActive(Player, false, "GamePlayHandler.Player");
}

void GamePlayHandler::DisActivateTeacher() {
    GameLevels* level = CurrentLevel("GamePlayHandler.DisActivateTeacher");
    if (!level || level->Teacher.empty()) return;
    ShowCharacters(level->Teacher, false, nullptr, "level Teacher");
}

void GamePlayHandler::DisActivateStudents() {
    GameLevels* level = CurrentLevel("GamePlayHandler.DisActivateStudents");
    if (!level || level->Students.empty()) return;
    ShowCharacters(level->Students, false, nullptr, "level Students entry");
}

void GamePlayHandler::NextFootStep() {
    ph::Log::Info("FootSteps");
    // Runs through 0 to kFootSteps - 1 and then starts again at 0.
    FootNo = FootNo >= kFootSteps - 1 ? 0 : FootNo + 1;
    // Bounded by the list as well as the constant. Each pass lights the marker at `FootNo` and
    // puts out the others, so with a shorter list there are beats with none lit.
    for (int i = 0; i < kFootSteps && static_cast<size_t>(i) < FootStep.size(); ++i) {
        if (ph::GameObject* marker = FootStep[static_cast<size_t>(i)].Get())
            marker->SetActive(i == FootNo);
    }
}

void GamePlayHandler::TaskDone() {
    GameLevels* level = CurrentLevel("GamePlayHandler.TaskDone");
    if (!level) return;
    const int32_t n = static_cast<int32_t>(level->Tasks.size());
    // A call after the last task finds TaskNO equal to `n` and changes neither the count nor the
    // entries.
    if (TaskNO < n) {
        ph::Haptics::Pulse(ph::game::PlayerInput(), 120);  // a prank done
        if (ph::GameObject* entry = level->Tasks[static_cast<size_t>(TaskNO)].Get()) {
            if (auto* image = entry->GetComponent<ph::Image>()) image->color = ph::Color::Grey();
            if (auto* pop = entry->GetComponent<TaskEntryPop>()) pop->Play();
        }
        ++TaskNO;
        // Inside the guard, so the level is completed only by the call that reaches `n`: with
        // three tasks, the third call takes TaskNO from 2 to 3 and ends it.
        if (TaskNO == n) {
            // The countdown and the teachers are switched off at once, so neither goes on during
            // the two seconds before the closing shot.
            SetActive(TimeHandler, false, "GamePlayHandler.TimeHandler");
            DisActivateTeacher();
            Invoke("LevelComplt", 2.0);
        }
    }
    // After the last task, or when there are fewer texts than tasks, the previous text stays on
    // screen.
    if (TaskNO < n && static_cast<size_t>(TaskNO) < level->TasksText.size()) {
        if (UIManager* ui = UIManager::instance.Live("UIManager.TaskText"))
            if (ph::Text* t = ui->TaskText.Live("UIManager.TaskText"))
                t->text = level->TasksText[static_cast<size_t>(TaskNO)];
    }
    LevelTools::Refresh();  // the tools of the next task
}

void GamePlayHandler::EnterMansion() {
    ph::GameObject* player = Player.Live("GamePlayHandler.EnterMansion");
    ph::GameObject* spot = MansionEnterPos.Live("GamePlayHandler.MansionEnterPos");
    if (!player || !spot) return;
    Teleport(*player, *spot);
    // From now on a fall brings the player back to the mansion entrance and not to the level's
    // first spot.
    m_startSpot = spot;
}

void GamePlayHandler::Teleport(ph::GameObject& player, const ph::GameObject& spot) {
    auto* controller = player.GetComponent<ph::CharacterController>();
    auto* walker = player.GetComponent<ph::FirstPersonController>();
    // Both controllers are off while the player is moved, so neither works from the old place
    // during the jump. Either may be missing.
    if (controller) controller->SetEnabled(false);
    if (walker) walker->SetEnabled(false);
    player.SetPosition(spot.Position());
    player.SetRotation(spot.Rotation());
    if (controller) controller->SetEnabled(true);
    if (walker) walker->SetEnabled(true);  // starts again with no fall speed
}

void GamePlayHandler::Update(float) {
    // The plots are walled in; this catches a player who got through anyway.
    ph::GameObject* player = Player.Get();
    // An inactive player is left alone, which covers the time before the level brings it in. A
    // height exactly at the limit does not count as a fall.
    if (!player || !player->activeInHierarchy() || player->Position().y >= kFallLimitY) return;
    ph::GameObject* start = m_startSpot.Get();
    // No spot is recorded until ActivePlayer or EnterMansion has run.
    if (!start) return;
    ph::Log::Info("the player fell off the plot; back at the level's start");
    Teleport(*player, *start);
}

ph::GameObject* GamePlayHandler::ActiveEnvironment() const {
    // If several are active, the first in this order wins.
    for (const ph::Ref<ph::GameObject>* env : {&M0_Env, &M1_Env, &M2_Env})
        if (ph::GameObject* go = env->Get(); go && go->activeInHierarchy()) return go;
    return nullptr;
}

void GamePlayHandler::PlaceAtView(ph::GameObject* camera, const char* view) const {
    ph::GameObject* env = ActiveEnvironment();
    ph::GameObject* spot = env ? env->Find(view) : nullptr;
    // An environment without a spot of that name leaves the camera where it stands, and the caller
    // goes on with that view.
    if (!camera || !spot) return;
    camera->SetPosition(spot->Position());
    camera->SetRotation(spot->Rotation());
}

void GamePlayHandler::LooseCutCam() {
    // Placed before it is switched on, so its first picture already shows the loss view.
    PlaceAtView(LooseCam.Get(), "LossView");
    SetActive(LooseCam, true, "GamePlayHandler.LooseCam");
    // The fail panel waits 2.02 seconds to give the loss view its time on screen.
    Invoke("LevelFail", 2.02);
}

void GamePlayHandler::LevelComplt() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.ActiveLevelCompleteCutCam"))
        ui->ActiveLevelCompleteCutCam();
}

void GamePlayHandler::LevelFail() {
    if (UIManager* ui = UIManager::instance.Live("UIManager.OpenLevelFail")) ui->OpenLevelFail();
}
