// Ref.cpp -- the diagnostic written when a handle holds no live instance.
#include "platform/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"

namespace ph {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop namespaces and template arguments' qualifiers only at the outer level.
    size_t angle = name.find('<');
    size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    if (cut != std::string::npos) name = name.substr(cut + 2);
    return name;
}

void LogNoLiveInstance(const std::type_info& type, std::string_view what) {
    std::string line = "no live ";
    line += ShortTypeName(type);
    line += " instance; skipped ";
    line += what;
    Log::Warning(line);
}

}  // namespace ph
