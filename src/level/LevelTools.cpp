// LevelTools.cpp -- the tool of every task of the 24 levels and the turn checks on it.
#include "level/LevelTools.h"

#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "shell/GameManager.h"

namespace {

// Per mode and level, the tool of each task in list order (letters in LevelTools.h). Each level's
// chain is told in docs/levels.md; the lengths match the task lists (a test holds them together).
constexpr std::string_view kTurns[3][8] = {
    {"W", "HHH", "HH", "HH", "HHP", "HHP", "HHPW", "HH"},
    {"ZZZS", "HH", "HH", "HH", "HH", "HHPH", "HHPW", "HHHP"},
    {"HH", "HH", "HH", "ZB", "HHP", "HHZ", "HZPW", "HHHHC"},
};

constexpr char kLetter[] = {'H', 'P', 'C', 'S', 'B'};  // by Tool

char Letter(Tool tool) {
    return kLetter[static_cast<int>(tool)];
}

// The current level's turns and its current task index, or false when unknown.
bool CurrentTurn(std::string_view& turns, int& task) {
    GamePlayHandler* g = GamePlayHandler::instance.Get();
    GameManager* gm = GameManager::instance.Get();
    if (!g || !gm) return false;
    turns = LevelTools::Turns(gm->Mode, gm->LevelSelected);
    task = g->TaskNO;
    return !turns.empty();
}

void ShowTool(const ph::Ref<ph::Button>& b, bool on) {
    if (ph::Button* button = b.Get()) button->gameObject()->SetActive(on);
}

}  // namespace

std::string_view LevelTools::Turns(int mode, int level) {
    if (mode < 0 || mode >= 3 || level < 0 || level >= 8) return {};
    return kTurns[mode][level];
}

bool LevelTools::Due(Tool tool) {
    std::string_view turns;
    int task = 0;
    if (!CurrentTurn(turns, task)) return true;
    return task >= 0 && static_cast<size_t>(task) < turns.size() &&
           turns[static_cast<size_t>(task)] == Letter(tool);
}

void LevelTools::Refresh() {
    std::string_view turns;
    int task = 0;
    UIManager* ui = UIManager::instance.Get();
    if (!ui || !CurrentTurn(turns, task)) return;
    ShowTool(ui->CallBtn, Due(Tool::Call));
    ShowTool(ui->PlaySongsBtn, Due(Tool::Songs));
    if (!Due(Tool::Hand)) ShowTool(ui->HandBtn, false);
    if (!Due(Tool::Pliers)) ShowTool(ui->PlierBtn, false);
    if (!Due(Tool::BirdNoise)) ShowTool(ui->BirdNoiseBtn, false);
}
