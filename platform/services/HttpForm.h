#pragma once
// Form fields and query values, encoded for the wire in the order they were
// added (servers and signatures may depend on that order).

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Percent-encodes every byte but the unreserved characters of RFC 3986, so
// form and query decoders read the result the same way (a space is "%20").
std::string PercentEncode(std::string_view text);

class HttpForm {
public:
    using Field = std::pair<std::string, std::string>;

    HttpForm& Add(std::string name, std::string value);

    const std::vector<Field>& Fields() const { return fields_; }
    bool Empty() const { return fields_.empty(); }

    // "name=value&name=value", each part percent-encoded.
    std::string Encode() const;

private:
    std::vector<Field> fields_;
};

}  // namespace engine
