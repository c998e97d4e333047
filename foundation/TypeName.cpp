/*
 * Turns compiler type names into readable text for logs, and cuts a qualified name down to its
 * last segment.
 */
#include "foundation/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Quon::Kesh {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    // If demangling fails, the raw name is returned instead.
    std::string text = status == 0 && name ? std::string(name.get()) : std::string(type.name());
    // The library's spelling of std::string buries the type it names.
    const std::string_view longString = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    // The search resumes at the replacement, which cannot match again because it is shorter than
    // the pattern, so the loop ends.
    for (size_t at = text.find(longString); at != std::string::npos; at = text.find(longString, at)) {
        text.replace(at, longString.size(), "std::string");
    }
    return text;
}

// "A::B" gives "B", and a name without "::" comes back whole. The result points into the caller's
// text and must not outlive it.
std::string_view WithoutNamespace(std::string_view fullName) {
    const size_t colon = fullName.rfind("::");
    return colon == std::string_view::npos ? fullName : fullName.substr(colon + 2);
}

}  // namespace Quon::Kesh
