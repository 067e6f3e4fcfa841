// LevelTools.h -- which tool finishes each task of each level, so that a tool is offered, and
// acts, only while the task it finishes is the current one.
#pragma once

#include <string_view>

enum class Tool { Hand, Pliers, Call, Songs, BirdNoise };

class LevelTools {
public:
    // Whether `tool` finishes the current task of the level in play (the entry of its task list
    // at GamePlayHandler.TaskNO). A level the table does not know lets every tool act; once the
    // list is complete none is due.
    static bool Due(Tool tool);
    // Brings the tool buttons in line with the current task: the call and songs buttons are
    // shown only while theirs is due; the hand, pliers and bird-noise buttons (shown by aiming
    // and by zones) are hidden when theirs is not. Levels the table does not know are left alone.
    static void Refresh();
    // The tool of each task of a level, one letter per task in list order ("" when unknown):
    // H hand, P pliers, C call, S songs, B bird noise; Z a zone and W the level's own delayed
    // win, which no tool finishes.
    static std::string_view Turns(int mode, int level);
};
