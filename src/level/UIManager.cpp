// UIManager.cpp -- the in-level interface and the result sequences.
#include "level/UIManager.h"

#include "level/GamePlayHandler.h"
#include "level/LevelTools.h"
#include "level/PrankRunner.h"
#include "level/TimeHandler.h"
#include "platform/face/Game.h"
#include "services/AudioClipsSource.h"
#include "services/GameAnalyticsManager.h"
#include "services/SoundManager.h"
#include "shell/GameManager.h"
#include "shell/PersistentDataManager.h"
#include "shell/SceneNames.h"

namespace {

// Runs the in-level interface: panels, pause, leaving the level, the extra-time offer and the two
// result sequences. Button handlers mostly switch a panel, the HUD and the pause together, then
// pass the request to the GameManager. A result must first take the run through ClaimResult, so
// that a win and a loss cannot both play. The winner of that claim books its award at once, then
// shows it through a chain of fades and pops, each step started by the end of the one before,
// ending in a pause.
GameManager* Manager(const char* what) {
    return GameManager::instance.Live(what);
}

void Show(const ph::Ref<ph::GameObject>& ref, bool on, const char* what) {
    if (ph::GameObject* go = ref.Live(what)) go->SetActive(on);
}

void PlayClip(ph::AudioClipRef AudioClipsSource::*which, const char* name) {
    if (SoundManager* s = Sounds()) s->PlayEffect(Clip(which, name));
}

struct Award {
    int32_t scoreLo, scoreHi, coinsLo, coinsHi;
};
// The four numbers are the score bounds and then the coin bounds passed to the random draw in
// GiveAward.
constexpr Award kWin{2000, 2999, 30, 39};
constexpr Award kLoss{0, 499, 5, 9};

// The loss panel's title for each cause of a loss.
struct LossTitle {
    UIManager::LossCause cause;
    const char* title;
};
// A new LossCause needs a row here, or ShowLossCause leaves the title as it stands.
constexpr LossTitle kLossTitles[] = {
    {UIManager::LossCause::Caught, "Caught!"},
    {UIManager::LossCause::TimeOut, "Time's up!"},
    {UIManager::LossCause::Spotted, "Spotted!"},
};

}  // namespace

void UIManager::Describe(ph::TypeBuilder<UIManager>& t) {
    using U = UIManager;
    t.Field("MainCamera", &U::MainCamera);
    t.Field("MainCameraSolid", &U::MainCameraSolid);
    t.Field("TeacherProjection", &U::TeacherProjection);
    t.Field("Gdata", &U::Gdata);
    t.Field("BlackImage", &U::BlackImage);
    t.Field("LevelCompletePanel", &U::LevelCompletePanel);
    t.Field("PausePanel", &U::PausePanel);
    t.Field("LevelFailed", &U::LevelFailed);
    t.Field("ObjectivePanelStart", &U::ObjectivePanelStart);
    t.Field("WatchVideoPanel", &U::WatchVideoPanel);
    t.Field("RemotePanel", &U::RemotePanel);
    t.Field("HandBtn", &U::HandBtn);
    t.Field("PlierBtn", &U::PlierBtn);
    t.Field("CallBtn", &U::CallBtn);
    t.Field("BirdNoiseBtn", &U::BirdNoiseBtn);
    t.Field("PlaySongsBtn", &U::PlaySongsBtn);
    t.Field("TimeText", &U::TimeText);
    t.Field("TaskText", &U::TaskText);
    t.Field("ScoreWinText", &U::ScoreWinText);
    // The published name differs from the member's name, so keep this pairing when renaming the
    // member.
    t.Field("ResultCounter", &U::Counter);
    t.Property<bool>("AlreadyWon", [](U& u) { return u.alreadyWon(); });
    t.Property<bool>("AlreadyLost", [](U& u) { return u.alreadyLost(); });
    t.Property<std::string>("Result", [](U& u) { return std::string(u.result()); });
    t.Operation("OpenStartObjectivePanel", &U::OpenStartObjectivePanel);
    t.Operation("CloseStartObjectivePanelBtn", &U::CloseStartObjectivePanelBtn);
    t.Operation("PauseBtn", &U::PauseBtn);
    t.Operation("ResumeBtn", &U::ResumeBtn);
    t.Operation("SkipBtnClick", &U::SkipBtnClick);
    t.Operation("MainMenuBtn", &U::MainMenuBtn);
    t.Operation("RestartBtn", &U::RestartBtn);
    t.Operation("NextBtn", &U::NextBtn);
    t.Operation("GenericBtnClick", &U::GenericBtnClick);
    t.Operation("OpenWatchVideoPanel", &U::OpenWatchVideoPanel);
    t.Operation("WatchVideo", &U::WatchVideo);
    t.Operation("OnWatchVideoSuccessful", &U::OnWatchVideoSuccessful);
    t.Operation("NoThanks", &U::NoThanks);
    t.Operation("CloseWatchVideoPanel", &U::CloseWatchVideoPanel);
    t.Operation("OnBirdButtonClick", &U::OnBirdButtonClick);
    t.Operation("ActiveLevelCompleteCutCam", &U::ActiveLevelCompleteCutCam);
    t.Operation("OpenLevelComplete", &U::OpenLevelComplete);
    t.Operation("OpenLevelFail", &U::OpenLevelFail);
}

void UIManager::Awake() {
    // The first instance to wake keeps the slot while it is there; a later one does not replace
    // it.
    if (!instance.Get()) instance = this;
}

void UIManager::Start() {
    // Called here for its side effect of hooking up the bird button, not because of a press.
    OnBirdButtonClick();
    if (GameManager* gm = Manager("GameManager.GamePlayStart")) gm->GamePlayStart();
}

ph::GameObject* UIManager::Child(ph::GameObject* parent, size_t index, const char* what) {
    // A missing child is logged and returned as null. The result chains pass that null to PopIn,
    // which skips the animation and carries on.
    ph::GameObject* c = parent ? parent->GetChild(index) : nullptr;
    if (!c)
        ph::Log::Warning(std::string("no child ") + std::to_string(index) + " for " + what +
                         "; skipped");
    return c;
}

void UIManager::Pause() {
    if (GameManager* gm = Manager("GameManager.isGamePaused")) gm->isGamePaused(true);
}

void UIManager::Unpause() {
    if (GameManager* gm = Manager("GameManager.isGamePaused")) gm->isGamePaused(false);
}

void UIManager::SetHud(bool on) {
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("GamePlayHandler.CanvasPlayer"))
        g->SetPlayerHud(on);
}

void UIManager::GenericBtnClick() {
    PlayClick();
}

// --- bird noise -------------------------------------------------------------------------------

void UIManager::OnBirdButtonClick() {
    // The press itself goes to BirdNoise; this method only attaches the listener and plays the
    // click sound.
    if (ph::Button* b = BirdNoiseBtn.Live("UIManager.BirdNoiseBtn"))
        b->onClick.AddListener([this] { BirdNoise(); });
    PlayClick();
}

void UIManager::BirdNoise() {
    // The button may still be showing when its tool is not due. The press is then dropped and the
    // button hidden, so no reaction is started.
    if (!LevelTools::Due(Tool::BirdNoise)) {
        ph::Log::Info("bird noise: not the tool of the current task; nothing done");
        if (ph::Button* b = BirdNoiseBtn.Get()) b->gameObject()->SetActive(false);
        return;
    }
    PrankRunner::React(Trigger::BirdNoise, *this);
}

// --- objective, pause, skip -------------------------------------------------------------------

void UIManager::OpenStartObjectivePanel() {
    Show(ObjectivePanelStart, true, "UIManager.ObjectivePanelStart");
}

void UIManager::CloseStartObjectivePanelBtn() {
    Show(ObjectivePanelStart, false, "UIManager.ObjectivePanelStart");
    // The countdown only runs while its object is active, so closing the objective panel is what
    // lets the clock go.
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("GamePlayHandler.TimeHandler"))
        Show(g->TimeHandler, true, "GamePlayHandler.TimeHandler");
}

void UIManager::PauseBtn() {
    Show(PausePanel, true, "UIManager.PausePanel");
    SetHud(false);
    PlayClick();
    Pause();
    if (GameManager* gm = Manager("GameManager.PauseBigBanner")) {
        gm->PauseBigBanner(true);
        gm->PauseBtnAd();
    }
}

void UIManager::ResumeBtn() {
    // Mirrors PauseBtn: the pause, the HUD and the panel are all put back, so a state added to one
    // needs its counterpart in the other.
    Unpause();
    SetHud(true);
    Show(PausePanel, false, "UIManager.PausePanel");
    PlayClick();
    if (GameManager* gm = Manager("GameManager.HideBigBanner")) gm->HideBigBanner();
}

void UIManager::SkipBtnClick() {
    if (GameLevels* level = GamePlayHandler::CurrentLevel("UIManager.SkipBtnClick"))
        Show(level->StartCutCam, false, "level StartCutCam");
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("GamePlayHandler.OnLevelStart")) {
        // The opening shot is cancelled before the level start is called directly; keep this
        // order.
        g->CancelOpeningShot();
        g->OnLevelStart();
    }
    PlayClick();
}

// --- leaving the level ------------------------------------------------------------------------

void UIManager::MainMenuBtn() {
    // Both result sequences end in a pause, so leaving from their panels has to lift it first.
    Unpause();
    GameManager* gm = Manager("UIManager.MainMenuBtn");
    if (gm) gm->ChangeScene(scenes::kMainMenu, false);
    PlayClick();
    if (gm) gm->HomeBtnAd();
}

void UIManager::RestartBtn() {
    Unpause();
    if (GameManager* gm = Manager("UIManager.RestartBtn"))
        gm->ChangeScene(scenes::kGamePlay, false);
    PlayClick();
}

void UIManager::NextBtn() {
    GameManager* gm = Manager("UIManager.NextBtn");
    // Restart and next load the same scene and differ only in LevelSelected, so it is raised
    // before the scene change is requested.
    if (gm) gm->LevelSelected += 1;
    Unpause();
    if (gm) gm->ChangeScene(scenes::kGamePlay, false);
    PlayClick();
    if (GameAnalyticsManager* a =
            GameAnalyticsManager::instance.Live("GameAnalyticsManager.GA_NextLevel"))
        a->GA_NextLevel();
}

// --- extra time -------------------------------------------------------------------------------

void UIManager::OpenWatchVideoPanel() {
    // TimeHandler calls this on the first expiry, with its countdown already stopped. The pause
    // holds the game until the player accepts or declines.
    SetHud(false);
    Show(WatchVideoPanel, true, "UIManager.WatchVideoPanel");
    Pause();
    if (GameManager* gm = Manager("GameManager.PauseBtnAd")) gm->PauseBtnAd();
}

void UIManager::WatchVideo() {
    // Only requests the ad. The extra time is granted in OnWatchVideoSuccessful, not here.
    if (GameManager* gm = Manager("GameManager.RewardedAD")) gm->RewardedAD();
}

void UIManager::OnWatchVideoSuccessful() {
    Unpause();
    if (::TimeHandler* t = ::TimeHandler::instance.Live("TimeHandler extra time")) {
        // The expiry cleared check, so without this the new time would stand still.
        t->check = true;
        // Replaces the remaining time instead of adding to it. 40 is above kWarnSeconds, so the
        // clock starts out in its normal look. The offer is already used up, so when this time
        // ends the level is lost.
        t->timeLeft = 40;
    }
    CloseWatchVideoPanel();
}

void UIManager::NoThanks() {
    // Closing the panel lifts the pause before the loss sequence starts; that sequence sets its
    // own pause at its end.
    CloseWatchVideoPanel();
    LoseLevel(LossCause::TimeOut);
    PlayClick();
}

void UIManager::CloseWatchVideoPanel() {
    // Shared by accepting and declining, so it restores play in full: pause lifted, panel hidden,
    // HUD back.
    Unpause();
    Show(WatchVideoPanel, false, "UIManager.WatchVideoPanel");
    SetHud(true);
    PlayClick();
}

// --- result sequences -------------------------------------------------------------------------

void UIManager::PopIn(ph::GameObject* element, float seconds, std::function<void()> then) {
    // With nothing to animate the follow-up still runs, at once and before PopIn returns. One
    // missing element therefore costs its animation, not the rest of the sequence.
    if (!element) {
        if (then) then();
        return;
    }
    ph::Tween::ScaleTo(*element, 1.0f, seconds)
        .SetEase(ph::Ease::OutBounce)
        .OnComplete(std::move(then));
}

// Follows the same rule as PopIn: without the black layer or its image the follow-up runs
// immediately. The next steps may then happen before the caller's line after Fade.
void UIManager::Fade(float alpha, float seconds, std::function<void()> then) {
    ph::GameObject* layer = BlackImage.Live("UIManager.BlackImage");
    ph::Image* image = layer ? layer->GetComponent<ph::Image>() : nullptr;
    if (!image) {
        if (then) then();
        return;
    }
    ph::Tween::FadeImage(*image, alpha, seconds).OnComplete(std::move(then));
}

const char* UIManager::result() const {
    switch (m_result) {
        case RunResult::Won: return "won";
        case RunResult::Lost: return "lost";
        default: return "open";
    }
}

bool UIManager::ClaimResult(bool win, const char* what) {
    const RunResult wanted = win ? RunResult::Won : RunResult::Lost;
    // The first claim wins and is never given back, so the work in this block happens once per
    // run.
    if (m_result == RunResult::Open) {
        m_result = wanted;
        CloseHints();
        // The result cameras stand over the mansion in the scene: bring them to this level's house.
        if (GamePlayHandler* g = GamePlayHandler::instance.Get()) {
            g->PlaceAtView(MainCamera.Get(), "ResultView");
            g->PlaceAtView(MainCameraSolid.Get(), "ResultView");
        }
        return true;
    }
    // A repeat of the owning sequence (a catch calls the loss every tick) is dropped quietly, the
    // other sequence with one line.
    if (m_result != wanted && !m_dropLogged) {
        m_dropLogged = true;
        ph::Log::Info(std::string(what) + " dropped: the run is already " + result());
    }
    return false;
}

void UIManager::CloseHints() {
    Show(RemotePanel, false, "UIManager.RemotePanel");
}

void UIManager::ShowLossCause(LossCause cause) {
    ph::GameObject* panel = LevelFailed.Get();
    // The title is found by position: first child of the panel, then first child of that content.
    // Reordering these objects breaks the lookup, which then ends in the warning below.
    ph::GameObject* content = panel ? panel->GetChild(0) : nullptr;
    ph::GameObject* title = content ? content->GetChild(0) : nullptr;
    ph::Text* text = title ? title->GetComponent<ph::Text>() : nullptr;
    if (!text) {
        ph::Log::Warning("loss panel has no title text on its first element; cause not shown");
        return;
    }
    // The title is set while the screen has yet to fade, since the panel is only switched on
    // later, in step L1.
    for (const LossTitle& t : kLossTitles)
        if (t.cause == cause) text->text = t.title;
}

// Books the award before any animation, so the totals do not depend on the sequence reaching its
// end. The drawn amounts go to the badge even when there is no record to add them to.
void UIManager::GiveAward(bool won) {
    const Award& range = won ? kWin : kLoss;
    int32_t score = ph::Random::Int(range.scoreLo, range.scoreHi);
    int32_t coins = ph::Random::Int(range.coinsLo, range.coinsHi);
    if (Gdata) {
        Gdata->TotalScores += score;
        Gdata->Coins += coins;
    } else {
        ph::Log::Error(std::string("UIManager has no progress record; the ") +
                       (won ? "win's" : "loss's") + " score and coins are lost");
    }
    // Kept for ShowAward, which needs the score later, when the panel opens, if there is no badge.
    m_shownScore = score;
    if (ResultCounter* c = Counter.Get()) c->Award(score, coins);
}

void UIManager::ShowAward(ph::GameObject* panelContent) {
    // The badge counts up the amounts GiveAward handed it, so GiveAward must come first. The
    // fallback text shows the score only, not the coins.
    if (ResultCounter* c = Counter.Get()) {
        c->CountUp(panelContent);
        return;
    }
    if (ph::Text* t = ScoreWinText.Live("UIManager.ScoreWinText"))
        t->text = std::to_string(m_shownScore);
}

void UIManager::FinishAward() {
    if (ResultCounter* c = Counter.Get()) c->Finish();
}

void UIManager::ActiveLevelCompleteCutCam() {
    // Takes the run before the closing shot, so a catch during the shot can no longer turn the win
    // into a loss.
    if (!ClaimResult(true, "win entry")) return;
    if (GamePlayHandler* g =
            GamePlayHandler::instance.Live("UIManager.ActiveLevelCompleteCutCam")) {
        g->DisActivateTeacher();
        g->DisActivateStudents();
        g->DeActivePlayer();
        GameLevels* level = GamePlayHandler::CurrentLevel("closing shot");
        if (ph::GameObject* cam = level ? level->EndCutCam.Get() : nullptr) {
            cam->SetActive(true);
            // Returns with only the routine started: result() already says "won", while AlreadyWon
            // stays false until OpenLevelComplete runs.
            StartRoutine(g->EndCutCamLength());
            return;
        }
    }
    // Without a handler, a level or a closing shot, the win sequence starts straight away under
    // the solid camera.
    Show(MainCameraSolid, true, "UIManager.MainCameraSolid");
    OpenLevelComplete();
}

void UIManager::OpenLevelComplete() {
    // Reached from the win entry (which has taken the run) or directly; a repeat plays nothing.
    if (AlreadyWon) return;
    // Claims only when the win entry has not. If a loss owns the run the claim fails and nothing
    // is played or awarded.
    if (m_result != RunResult::Won && !ClaimResult(true, "win sequence")) return;
    if (SoundManager* s = Sounds())
        s->StopBackgroundMusic(Clip(&AudioClipsSource::GamePlayClip, "GamePlayClip"));
    PlayClip(&AudioClipsSource::LevelSuccessClip, "LevelSuccessClip");
    ph::Log::Info("win");
    ph::Log::Info("winnnnnnnnnnnnnnnnnnnn");
    // Set before the award and the fade, so a second call cannot pay out twice.
    AlreadyWon = true;
    GameManager* gm = Manager("UIManager.OpenLevelComplete");
    if (gm) gm->WinLevel(gm->LevelSelected);
    GiveAward(true);
    // Black for 2 seconds, clear in 1, then pops of 0.2 each: about 3.6 seconds up to element 1,
    // and 3.8 with element 2.
    Fade(1.0f, 2.0f, [this] {  // W1
        ph::GameObject* panel = LevelCompletePanel.Live("UIManager.LevelCompletePanel");
        // The panel is switched on while the screen is black, so it is revealed by the fade that
        // follows.
        if (panel) panel->SetActive(true);
        ph::GameObject* content = Child(panel, 0, "win panel content");
        ShowAward(content);
        Fade(0.0f, 1.0f, [this, content] {                                                   // W2
            PopIn(content, 0.2f, [this, content] {                                           // W3
                PopIn(Child(content, 0, "win panel element 0"), 0.2f, [this, content] {      // W4
                    PopIn(Child(content, 1, "win panel element 1"), 0.2f, [this, content] {  // W5
                        GameManager* m = Manager("UIManager win sequence");
                        auto finish = [this] {  // W6
                            // The count-up is completed before the pause, and the ad is requested
                            // last.
                            FinishAward();
                            Pause();
                            if (GameManager* g = Manager("GameManager.LevelCompleteAd"))
                                g->LevelCompleteAd();
                        };
                        // Element 2 is left out when there is no manager, at LevelSelected 7 or in
                        // TempGameplay. Both paths call finish, so the sequence ends in a pause
                        // either way.
                        if (!m || m->LevelSelected == 7 || m->TempGameplay) {
                            finish();
                            return;
                        }
                        PopIn(Child(content, 2, "win panel element 2"), 0.2f, finish);
                    });
                });
            });
        });
    });
    // Outside the chain: when the black layer exists this runs as the first fade begins, not at
    // the end of the sequence.
    if (gm) gm->LevelCompleteBigBanner(true);
}

void UIManager::OpenLevelFail() {
    // Has no cause parameter, so it stands for a catch; other causes must call LoseLevel directly,
    // as the countdown does.
    LoseLevel(LossCause::Caught);
}

void UIManager::LoseLevel(LossCause cause) {
    // A catch may call this every tick. Everything below runs for the first call only, so the
    // award is given once.
    if (!ClaimResult(false, "loss")) return;
    if (SoundManager* s = Sounds())
        s->StopBackgroundMusic(Clip(&AudioClipsSource::GamePlayClip, "GamePlayClip"));
    PlayClip(&AudioClipsSource::LevelFailedClip, "LevelFailedClip");
    AlreadyLost = true;
    // Must come before the panel opens in L1, or the player could see the old title.
    ShowLossCause(cause);
    if (GamePlayHandler* g = GamePlayHandler::instance.Live("UIManager.OpenLevelFail"))
        g->DisActivateTeacher();
    Show(MainCamera, true, "UIManager.MainCamera");
    if (GamePlayHandler* g = GamePlayHandler::instance.Get()) g->DeActivePlayer();
    GiveAward(false);
    if (PersistentDataManager* p =
            PersistentDataManager::instance.Live("PersistentDataManager.SaveData"))
        p->SaveData();
    // The same chain as the win but slower: two fades and three pops of 2 seconds each, about 10
    // seconds until the pause.
    Fade(1.0f, 2.0f, [this] {  // L1
        ph::GameObject* panel = LevelFailed.Live("UIManager.LevelFailed");
        if (panel) panel->SetActive(true);
        ph::GameObject* content = Child(panel, 0, "loss panel content");
        ShowAward(content);
        Fade(0.0f, 2.0f, [this, content] {                                                // L2
            PopIn(content, 2.0f, [this, content] {                                        // L3
                PopIn(Child(content, 0, "loss panel element 0"), 2.0f, [this, content] {  // L4
                    PopIn(Child(content, 1, "loss panel element 1"), 2.0f, [this] {       // L5
                        // As in the win, the amounts are completed before the pause and the ad
                        // comes after it.
                        FinishAward();
                        Pause();
                        if (GameManager* g = Manager("GameManager.LevelFailAd")) g->LevelFailAd();
                    });
                });
            });
        });
    });
    if (GameManager* gm = Manager("GameManager.LevelFailBigBanner")) gm->LevelFailBigBanner(true);
}
