// FuzzScript.cpp -- fuzz target: the headless script language's parser.
//
// Properties: never a crash, hang or leak; a script is refused with "line N: reason", or every
// command is known, has an allowed number of arguments and a line number in order (the steps a
// shorthand such as play-level stands for share its line); and each
// command's words, written back (quoted) as a line, parse to the same words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "Script.h"
#include "platform/core/TypeInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = app::ParseScript(text, error);
    if (!script) {
        fuzz::Check(error.rfind("line ", 0) == 0, "a refused script names its line");
        return 0;
    }
    int lastLine = 0;
    for (const app::ScriptCommand& cmd : *script) {
        fuzz::Check(cmd.line >= lastLine && cmd.line > 0, "commands keep their line order");
        lastLine = cmd.line;
        const app::CommandSpec* def = nullptr;
        for (const auto& c : app::Commands())
            if (cmd.name == c.name) def = &c;
        fuzz::Check(def != nullptr, "every command is known");
        int n = static_cast<int>(cmd.args.size());
        fuzz::Check(n >= def->minArgs && (def->maxArgs < 0 || n <= def->maxArgs),
                    "every command has an allowed number of arguments");

        std::string line = cmd.name;
        for (const auto& a : cmd.args) line += " " + ph::EncodeJsonString(a);
        std::string why;
        auto words = app::SplitWords(line, why);
        fuzz::Check(words.has_value(), "a written-back line splits");
        fuzz::Check(words->size() == cmd.args.size() + 1, "a written-back line has the same words");
        for (size_t i = 0; i < cmd.args.size(); ++i)
            fuzz::Check((*words)[i + 1] == cmd.args[i], "a written-back word reads the same");
    }
    return 0;
}
