#pragma once
// Readable C++ type names for log lines ("Quon::Kesh::EventsBase::EventCallBack<int>").

#include <string>
#include <string_view>
#include <typeinfo>

namespace Quon::Kesh {

std::string TypeName(const std::type_info& type);
// The last segment after "::" of a plain class name.
std::string_view WithoutNamespace(std::string_view fullName);

}  // namespace Quon::Kesh
