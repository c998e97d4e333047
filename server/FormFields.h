#pragma once
// The fields of a form request (URL-encoded or multipart), all text. Numbers
// are read as the client's own integer reader reads them.

#include <map>
#include <optional>
#include <string>

namespace server {

struct HttpRequest;

class FormFields {
public:
    FormFields() = default;
    explicit FormFields(std::map<std::string, std::string> fields) : fields_(std::move(fields)) {}
    // The query's fields, then a URL-encoded or multipart body's; nothing
    // when the body is a form that cannot be read.
    static std::optional<FormFields> FromRequest(const HttpRequest& request);

    // Absent when missing.
    std::optional<std::string> Text(const std::string& name) const;
    // Missing or empty: refused with "参数错误".
    std::string RequireText(const std::string& name) const;
    int RequireInt(const std::string& name) const;
    // Missing or empty gives nothing; text that is not a number is refused.
    std::optional<int> OptionalInt(const std::string& name) const;

private:
    std::map<std::string, std::string> fields_;
};

}  // namespace server
