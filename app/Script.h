// Script.h -- the headless script language: one command per line, parsed before anything runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

// Splits a line into words: blanks separate words; a word in double quotes uses JSON string
// syntax ("Zo\u00eb \"Q\""). nullopt with a reason when a quoted word is malformed.
std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string& error);

// Parses a whole script: blank lines and lines starting with # are skipped; every command and
// its number of arguments is checked. nullopt with "line N: reason" on the first problem.
std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string& error);

// Names and argument counts of every command (for the parser and the help text).
struct CommandSpec {
    const char* name;
    int minArgs;
    int maxArgs;  // -1: any
    const char* usage;
};
const std::vector<CommandSpec>& Commands();

}  // namespace app
