// UIManager.h -- the in-level interface: texts, tool buttons, panels, pause, skip, leaving the
// level, the extra-time offer, the bird-noise tool, and the win and loss sequences.
#pragma once

#include "level/ResultCounter.h"
#include "platform/face/Game.h"
#include "shell/GameData.h"

class UIManager : public ph::Component {
public:
    // What lost a run; the loss panel's title names it.
    enum class LossCause { Caught, TimeOut, Spotted };

    static inline ph::Ref<UIManager> instance;

    ph::Ref<ph::GameObject> MainCamera;
    ph::Ref<ph::GameObject> MainCameraSolid;
    ph::Ref<ph::GameObject> TeacherProjection;
    GameData* Gdata = nullptr;
    ph::Ref<ph::GameObject> BlackImage;          // carries the full-screen black Image
    ph::Ref<ph::GameObject> LevelCompletePanel;  // first child: content with elements 0, 1, 2
    ph::Ref<ph::GameObject> PausePanel;
    ph::Ref<ph::GameObject> LevelFailed;          // first child: content with elements 0, 1
    ph::Ref<ph::GameObject> ObjectivePanelStart;  // first child carries the objective text
    ph::Ref<ph::GameObject> WatchVideoPanel;
    ph::Ref<ph::GameObject> RemotePanel;
    ph::Ref<ph::Button> HandBtn;
    ph::Ref<ph::Button> PlierBtn;
    ph::Ref<ph::Button> CallBtn;
    ph::Ref<ph::Button> BirdNoiseBtn;
    ph::Ref<ph::Button> PlaySongsBtn;
    ph::Ref<ph::Text> TimeText;
    ph::Ref<ph::Text> TaskText;
    ph::Ref<ph::Text> ScoreWinText;
    ph::Ref<ResultCounter> Counter;  // the score and coins badge over the result panels

    void Awake() override;
    void Start() override;

    // --- controls ---
    void OpenStartObjectivePanel();
    void CloseStartObjectivePanelBtn();
    void PauseBtn();
    void ResumeBtn();
    void SkipBtnClick();
    void MainMenuBtn();
    void RestartBtn();
    void NextBtn();
    void GenericBtnClick();
    // --- extra time ---
    void OpenWatchVideoPanel();
    void WatchVideo();
    void OnWatchVideoSuccessful();
    void NoThanks();
    void CloseWatchVideoPanel();
    void OnBirdButtonClick();
    // --- results ---
    void ActiveLevelCompleteCutCam();
    void OpenLevelComplete();
    void OpenLevelFail();  // a loss by a catch (characters and the loss shot)
    // The loss sequence for a named cause. The first of the win entry, the win sequence and the
    // loss sequence to start owns the run; later calls of either are dropped without a sound.
    void LoseLevel(LossCause cause);

    bool alreadyWon() const { return AlreadyWon; }
    bool alreadyLost() const { return AlreadyLost; }
    // "won", "lost" or "open": which sequence owns the run.
    const char* result() const;

    static void Describe(ph::TypeBuilder<UIManager>& t);

private:
    void BirdNoise();
    void Unpause();
    void Pause();
    void SetHud(bool on);
    ph::GameObject* Child(ph::GameObject* parent, size_t index, const char* what);
    // Scales a panel element to 1 over `seconds` (out-bounce) and calls `then` when done.
    void PopIn(ph::GameObject* element, float seconds, std::function<void()> then);
    // Fades the black layer to `alpha` over `seconds`, then calls `then`.
    void Fade(float alpha, float seconds, std::function<void()> then);
    // Takes the run for a win or a loss; false (the call is dropped) when a result owns it.
    bool ClaimResult(bool win, const char* what);
    // Closes the in-level hints (the remote panel) as a result sequence starts.
    void CloseHints();
    void ShowLossCause(LossCause cause);
    // Draws a win's or a loss's score and coins, adds them to the progress record and hands them
    // to the badge; ShowAward shows them (counting up) as the panel opens.
    void GiveAward(bool won);
    void ShowAward(ph::GameObject* panelContent);
    // The count-up ends on the amounts before the game pauses.
    void FinishAward();

    bool AlreadyWon = false;
    bool AlreadyLost = false;
    enum class RunResult { Open, Won, Lost };
    RunResult m_result = RunResult::Open;
    bool m_dropLogged = false;  // a dropped result is logged once
    int32_t m_shownScore = 0;   // the award, for a scene without the counting badge
};
