// Script.cpp -- tokenising and checking scripts.
#include "Script.h"

#include "platform/core/TypeInfo.h"

namespace app {

// Turns script text into a checked list of commands before any of them runs. ParseScript cuts the
// text into lines and SplitWords cuts a line into words. The first word and the number of words
// after it are then checked against this table, whose usage text becomes the error message. A
// play-level line is replaced by several plain commands, so the result holds no command of that
// name. The first bad line ends the parse with an error and no commands. The table is built once,
// on the first call, and handed out by reference.
const std::vector<CommandSpec>& Commands() {
    static const std::vector<CommandSpec> commands = {
        {"wait", 1, 1, "wait SECONDS"},
        {"wait-scene", 1, 2, "wait-scene NAME [MAX]"},
        {"wait-log", 1, 2, "wait-log TEXT [MAX]"},
        {"expect-scene", 1, 1, "expect-scene NAME"},
        {"expect-log", 1, 1, "expect-log TEXT"},
        {"expect-no-log", 1, 1, "expect-no-log TEXT"},
        {"click", 1, 1, "click PATH"},
        {"call", 1, -1, "call TYPE.OPERATION [ARGS...]"},
        {"get", 1, 1, "get TYPE.FIELD[.FIELD...]"},
        {"set", 2, 2, "set TYPE.FIELD[.FIELD...] VALUE"},
        {"expect", 2, 2, "expect TYPE.FIELD[.FIELD...] VALUE"},
        {"focus", 1, 1, "focus lost|gained"},
        {"pref", 1, 1, "pref KEY"},
        {"now", 0, 0, "now"},
        {"dump", 0, 1, "dump [PATH]"},
        {"quit", 0, 0, "quit"},
        {"move-to", 1, 4, "move-to PATH|X Y Z [MAX]"},
        {"sneak-to", 1, 4, "sneak-to PATH|X Y Z [MAX]"},
        {"look-at", 1, 1, "look-at PATH"},
        {"play-level", 2, 2, "play-level MODE LEVEL"},
        {"tap", 2, 2, "tap X Y"},
        {"key", 1, 2, "key NAME [down|up]"},
        {"hints", 1, 1, "hints on|off"},
        {"screenshot", 1, 1, "screenshot FILE"},
        {"overlay", 1, 1, "overlay on|off"},
        {"ad", 1, 2, "ad wait-shown [MAX] | ad complete | ad close | ad state"},
        {"analytics", 1, 1, "analytics dump"},
    };
    return commands;
}

std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string& error) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Blanks at the end of the line lead here, so they add no empty word.
        if (i >= line.size()) break;
        if (line[i] == '"') {
            size_t j = i + 1;
            // Set after a backslash so that the next character cannot close the word. In "a\"b"
            // the middle quote is passed over; in "a\\" the second backslash uses up the flag and
            // the last quote closes.
            bool escaped = false;
            for (; j < line.size(); ++j) {
                if (escaped)
                    escaped = false;
                else if (line[j] == '\\')
                    escaped = true;
                else if (line[j] == '"')
                    break;
            }
            if (j >= line.size()) {
                error = "unterminated quoted argument";
                return std::nullopt;
            }
            // The decoder is given the surrounding quotes too: with the opening one at 4 and the
            // closing one at 8, five characters are passed.
            auto decoded = ph::DecodeJsonString(line.substr(i, j - i + 1));
            if (!decoded) {
                error = "malformed quoted argument " + std::string(line.substr(i, j - i + 1));
                return std::nullopt;
            }
            words.push_back(*decoded);
            i = j + 1;
            // Without this check "a"b would silently become the two words a and b.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                error = "a quoted argument must be followed by a blank";
                return std::nullopt;
            }
        } else {
            // Quotes and backslashes have a meaning only where a word starts with a quote; a bare
            // word such as a"b is kept as written.
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            words.emplace_back(line.substr(i, j - i));
            i = j;
        }
    }
    return words;
}

namespace {

// play-level MODE LEVEL stands for the steps a player takes from the boot screen into a level,
// cut short (the opening shot skipped one frame after the level's start hooks); each step keeps
// the line of the play-level, so a failing one is reported there.
void AddPlayLevel(const ScriptCommand& cmd, std::vector<ScriptCommand>& out) {
    auto step = [&](std::string name, std::vector<std::string> args) {
        out.push_back(ScriptCommand{cmd.line, std::move(name), std::move(args)});
    };
    step("wait-scene", {"MainMenu", "11"});
    // MODE and LEVEL are passed on as text. A value the game does not accept shows up only when
    // this step runs, under the line of the play-level.
    step("set", {"GameManager.Mode", cmd.args[0]});
    step("set", {"GameManager.LevelSelected", cmd.args[1]});
    step("call", {"GameManager.ChangeScene", "GamePlay", "false"});
    step("wait-scene", {"GamePlay", "1"});
    step("wait", {"0.1"});
    step("call", {"UIManager.SkipBtnClick"});
}

}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(std::string_view text, std::string& error) {
    std::vector<ScriptCommand> out;
    int lineNo = 0;
    size_t pos = 0;
    // The position may equal the size, which happens for an empty text or after a final newline.
    // The last line is then empty and is skipped below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Scripts saved with CRLF line ends would otherwise carry the carriage return into their
        // last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        // A # counts only as the first non-blank character. In "wait 1 # note" the # and the note
        // are two more arguments, and the count check refuses the line.
        if (first == std::string_view::npos || line[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        std::string why;
        auto words = SplitWords(line, why);
        if (!words) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return std::nullopt;
        }
        ScriptCommand cmd;
        cmd.line = lineNo;
        // The line has a non-blank character, so a successful split gives at least one word.
        cmd.name = (*words)[0];
        cmd.args.assign(words->begin() + 1, words->end());
        const CommandSpec* def = nullptr;
        for (const auto& c : Commands())
            if (cmd.name == c.name) def = &c;
        if (!def) {
            error = "line " + std::to_string(lineNo) + ": unknown command '" + cmd.name + "'";
            return std::nullopt;
        }
        int n = static_cast<int>(cmd.args.size());
        if (n < def->minArgs || (def->maxArgs >= 0 && n > def->maxArgs)) {
            error = "line " + std::to_string(lineNo) + ": usage: " + def->usage;
            return std::nullopt;
        }
        // The expansion comes after the count check because AddPlayLevel reads both arguments
        // without looking.
        if (cmd.name == "play-level")
            AddPlayLevel(cmd, out);
        else
            out.push_back(std::move(cmd));
        if (end == text.size()) break;
    }
    return out;
}

}  // namespace app
