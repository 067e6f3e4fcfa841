// LevelTools.cpp -- the tool of every task of the 24 levels (derived from the reaction rows) and
// the turn checks on it.
#include "level/LevelTools.h"

#include <array>
#include <string>

#include "level/GamePlayHandler.h"
#include "level/PrankRunner.h"
#include "level/UIManager.h"
#include "shell/GameManager.h"

namespace {

// Per mode and level, the tool of each task in list order (letters in LevelTools.h), read off
// the level's reaction rows once. The lengths match the task lists (the content check and a
// test hold them together).
const std::array<std::string, 24>& AllTurns() {
    static const std::array<std::string, 24> turns = [] {
        std::array<std::string, 24> t;
        for (int m = 0; m < 3; ++m)
            for (int l = 0; l < 8; ++l)
                t[static_cast<size_t>(m * 8 + l)] = PrankRunner::DeriveTurns(m, l);
        return t;
    }();
    return turns;
}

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
    return AllTurns()[static_cast<size_t>(mode * 8 + level)];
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
