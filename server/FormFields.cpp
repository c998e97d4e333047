#include "server/FormFields.h"

#include "server/CsvTable.h"
#include "server/Reply.h"

#include <httplib.h>

namespace server {

FormFields FormFields::FromRequest(const httplib::Request& request) {
    std::map<std::string, std::string> fields;
    // The first value of a repeated name wins, as with one value per name.
    for (const auto& [name, value] : request.params) fields.emplace(name, value);
    for (const auto& [name, part] : request.files) {
        if (part.filename.empty()) fields.emplace(name, part.content);
    }
    return FormFields(std::move(fields));
}

std::optional<std::string> FormFields::Text(const std::string& name) const {
    const auto found = fields_.find(name);
    if (found == fields_.end()) return std::nullopt;
    return found->second;
}

std::string FormFields::RequireText(const std::string& name) const {
    std::optional<std::string> value = Text(name);
    if (!value || value->empty()) throw Refusal(kBadParameter);
    return *value;
}

int FormFields::RequireInt(const std::string& name) const {
    const std::optional<int> value = OptionalInt(name);
    if (!value) throw Refusal(kBadParameter);
    return *value;
}

std::optional<int> FormFields::OptionalInt(const std::string& name) const {
    const std::optional<std::string> text = Text(name);
    if (!text || TrimSpace(*text).empty()) return std::nullopt;
    const std::optional<int> value = TryParseInt(*text);
    if (!value) throw Refusal(kBadParameter);
    return value;
}

}  // namespace server
