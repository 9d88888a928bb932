// The name of a class as the code writes it ("GameWinDialog"), for tools and state lines.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

/// The demangled name of `type`, or the compiler's own name when it cannot be demangled.
std::string typeName(const std::type_info& type);

}  // namespace engine
