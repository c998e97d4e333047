/*
 * Turns a request's query string and form body into one map of text fields, then hands the values
 * out as text or integers. The query is read first, then a URL-encoded or multipart body chosen by
 * the Content-Type, and a name already present is not overwritten, so a query value beats a body
 * value. The multipart path cuts the body at its boundary lines and keeps the named parts that
 * carry no file name. The integer and required readers build on the plain text lookup and throw a
 * refusal that the caller has to turn into a reply.
 */
#include "server/FormFields.h"

#include "server/CsvTable.h"
#include "server/Reply.h"

#include "server/HttpMessage.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace server {

namespace {

using Fields = std::map<std::string, std::string>;

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trimmed(const std::string& text) { return std::string(TrimSpace(text)); }

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The value of `key` in a header such as `form-data; name="a"; filename="b"`.
std::optional<std::string> HeaderParameter(const std::string& header, const std::string& key) {
    // The search begins at the first semicolon, so the leading media type is not taken for a
    // parameter. The key must be passed in lower case, since only the header's side is lowered.
    size_t start = header.find(';');
    while (start != std::string::npos) {
        const size_t end = header.find(';', start + 1);
        const std::string part = Trimmed(header.substr(start + 1, end == std::string::npos ? end : end - start - 1));
        const size_t equals = part.find('=');
        if (equals != std::string::npos && Lower(Trimmed(part.substr(0, equals))) == key) {
            std::string value = Trimmed(part.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
            return value;
        }
        start = end;
    }
    return std::nullopt;
}

// Adds one part's field; file parts are not fields.
void AddPart(const std::string& headers, std::string content, Fields& fields) {
    size_t lineStart = 0;
    while (lineStart < headers.size()) {
        size_t lineEnd = headers.find("\r\n", lineStart);
        // The last header line has no line break of its own, because ParseMultipart cuts the
        // headers just before the blank line.
        if (lineEnd == std::string::npos) lineEnd = headers.size();
        const std::string line = headers.substr(lineStart, lineEnd - lineStart);
        if (Lower(line).rfind("content-disposition:", 0) == 0) {
            const std::optional<std::string> name = HeaderParameter(line, "name");
            if (name && !HeaderParameter(line, "filename")) fields.emplace(*name, std::move(content));
            return;
        }
        lineStart = lineEnd + 2;
    }
}

bool ParseMultipart(const std::string& body, const std::string& boundary, Fields& fields) {
    if (boundary.empty()) return false;
    const std::string delimiter = "--" + boundary;
    size_t position = body.find(delimiter);
    if (position == std::string::npos) return false;
    // With boundary b the delimiter is --b, and position lands just behind it: a line break there
    // opens another part, two dashes end the form, and anything else makes the body unreadable.
    position += delimiter.size();
    while (body.compare(position, 2, "--") != 0) {
        if (body.compare(position, 2, "\r\n") != 0) return false;
        const size_t headersEnd = body.find("\r\n\r\n", position + 2);
        if (headersEnd == std::string::npos) return false;
        const size_t contentStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the part's content.
        const size_t next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string::npos) return false;
        AddPart(body.substr(position + 2, headersEnd - position - 2), body.substr(contentStart, next - contentStart), fields);
        position = next + 2 + delimiter.size();
    }
    return true;
}

}  // namespace

std::optional<FormFields> FormFields::FromRequest(const HttpRequest& request) {
    // The first value of a repeated name wins, as with one value per name.
    Fields fields;
    httplib::Params query;
    httplib::detail::parse_query_text(request.query, query);
    for (const auto& [name, value] : query) fields.emplace(name, value);

    const std::string type = Lower(request.Header("Content-Type"));
    if (StartsWith(type, "application/x-www-form-urlencoded")) {
        httplib::Params body;
        httplib::detail::parse_query_text(request.body, body);
        for (const auto& [name, value] : body) fields.emplace(name, value);
    } else if (StartsWith(type, "multipart/form-data")) {
        // The boundary comes from the header as sent, not from the lowered copy, because
        // boundaries are case-sensitive.
        const std::string boundary = HeaderParameter(request.Header("Content-Type"), "boundary").value_or("");
        if (!ParseMultipart(request.body, boundary, fields)) return std::nullopt;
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
    // Blank text counts as missing, so a field sent with only spaces gives nothing instead of a
    // refusal.
    if (!text || TrimSpace(*text).empty()) return std::nullopt;
    const std::optional<int> value = TryParseInt(*text);
    if (!value) throw Refusal(kBadParameter);
    return value;
}

}  // namespace server
