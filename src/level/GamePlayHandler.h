// GamePlayHandler.h -- the level controller: sets a level up from the catalogue, plays its
// opening shot, places the cast, counts tasks and hands over to the result sequences.
#pragma once

#include <vector>

#include "platform/face/Game.h"
#include "shell/GameLevels.h"

class GamePlayHandler : public ph::Component {
public:
    static inline ph::Ref<GamePlayHandler> instance;

    static constexpr int kFootSteps = 59;
    // A player this far below the ground has left the plot and is put back at the level's start.
    static constexpr float kFallLimitY = -10.0f;

    std::vector<ph::Ref<ph::GameObject>> FootStep;  // the 59 footstep markers
    ph::Ref<ph::GameObject> LooseCam;
    std::vector<GameModes> Modes;          // the level catalogue
    ph::Ref<ph::GameObject> TimeHandler;   // the countdown object
    ph::Ref<ph::GameObject> Player;        // first child carries CollectableObjects
    ph::Ref<ph::GameObject> CanvasPlayer;  // carries the player HUD canvas
    ph::Ref<ph::GameObject> M0_Env;
    ph::Ref<ph::GameObject> M1_Env;
    ph::Ref<ph::GameObject> M2_Env;
    int32_t TaskNO = 0;
    ph::Ref<ph::GameObject> MansionEnterPos;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void OnLevelStart();
    void TaskDone();
    void EnterMansion();
    void NextFootStep();
    void LooseCutCam();
    void ActivePlayer();
    void ActiveProps();
    void DeActivePlayer();
    void DisActivateTeacher();
    void DisActivateStudents();
    // New routines, not yet running: the caller starts them on its own component.
    ph::Routine StartCutCamLength();
    ph::Routine EndCutCamLength();
    // Ends the running opening-shot routine so it never starts play itself (Skip).
    void CancelOpeningShot();

    // The current level record (Modes[GameManager.Mode].Levels[GameManager.LevelSelected]), or
    // nullptr, with one line naming `what`, when there is no live controller or the indices lie
    // outside the catalogue.
    static GameLevels* CurrentLevel(const char* what);
    // The same record read quietly (for every-tick readers): nullptr, with no line, when there
    // is none.
    static GameLevels* CurrentLevelQuiet();
    // The player HUD canvas on CanvasPlayer switched on or off.
    void SetPlayerHud(bool on);
    // The environment in play: the shown one of M0_Env, M1_Env, M2_Env (level 0 of mode 0 shows
    // the townhouse, then the mansion), or nullptr between the two.
    ph::GameObject* ActiveEnvironment() const;
    // Stands a scene camera at the child named `view` of the environment in play ("ResultView"
    // for the result cameras, "LossView" for the loss shot), so it looks at the house of this
    // level; with no such view it stays where it is.
    void PlaceAtView(ph::GameObject* camera, const char* view) const;

    float startCamLength() const { return StartCamLength; }
    float endCamLength() const { return EndCamLength; }
    int32_t footNo() const { return FootNo; }

    static void Describe(ph::TypeBuilder<GamePlayHandler>& t);

private:
    void LevelComplt();
    void LevelFail();
    void ActivateTeacher();
    void ActivateStudents();
    // Moves the player to a spot with its movement switched off meanwhile (no fall speed kept).
    void Teleport(ph::GameObject& player, const ph::GameObject& spot);

    float StartCamLength = 0;
    float EndCamLength = 0;
    int32_t FootNo = 0;
    ph::RoutineHandle m_openingShot = 0;
    // Where a fallen player goes back to: the level's PlayerPos, the mansion entry once the
    // player has gone in through the front door.
    ph::Ref<ph::GameObject> m_startSpot;
};
