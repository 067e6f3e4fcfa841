// GameRecords.cpp -- reflection of the progress record and the level catalogue records.
#include "shell/GameData.h"
#include "shell/GameLevels.h"

// Ties each member of the progress and catalogue records to the text name used for it in stored
// and shipped data. These names are part of the saved format: if one changes, a record saved under
// the old name no longer supplies that member, which then reads as its default.
void GameData::Describe(ph::TypeBuilder<GameData>& t) {
    t.Field("M0LevelCompleted", &GameData::M0LevelCompleted);
    t.Field("M1LevelCompleted", &GameData::M1LevelCompleted);
    t.Field("M2LevelCompleted", &GameData::M2LevelCompleted);
    t.Field("Coins", &GameData::Coins);
    t.Field("TotalScores", &GameData::TotalScores);
    t.Field("PlayerName", &GameData::PlayerName);
    t.Field("SetPlayerName", &GameData::SetPlayerName);
    t.Field("FirstTime", &GameData::FirstTime);
}

// A new member of a level needs a line here as well, or content cannot fill it by name.
void GameLevels::Describe(ph::TypeBuilder<GameLevels>& t) {
    t.Field("PlayerPos", &GameLevels::PlayerPos);
    t.Field("PropContainer", &GameLevels::PropContainer);
    t.Field("Props", &GameLevels::Props);
    t.Field("Tasks", &GameLevels::Tasks);
    t.Field("TasksText", &GameLevels::TasksText);
    t.Field("Students", &GameLevels::Students);
    t.Field("StudentsPos", &GameLevels::StudentsPos);
    t.Field("Teacher", &GameLevels::Teacher);
    t.Field("TeacherPos", &GameLevels::TeacherPos);
    t.Field("StartCutCam", &GameLevels::StartCutCam);
    t.Field("EndCutCam", &GameLevels::EndCutCam);
    t.Field("LevelTime", &GameLevels::LevelTime);
    t.Field("ObjectiveText", &GameLevels::ObjectiveText);
}

// The elements are GameLevels records, described by the method above.
void GameModes::Describe(ph::TypeBuilder<GameModes>& t) {
    t.Field("Levels", &GameModes::Levels);
}
