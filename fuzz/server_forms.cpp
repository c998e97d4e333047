// Form requests as the server reads them before any route runs: the input
// is "CONTENT-TYPE\nQUERY\nBODY" (a missing part is empty). The reader
// either refuses the body or gives fields; every field then reads as text
// and as a number without anything but the server's own refusal.

#include "fuzz/FuzzSupport.h"
#include "server/FormFields.h"
#include "server/HttpMessage.h"
#include "server/Reply.h"

#include <string>
#include <string_view>

namespace {

std::string_view CutLine(std::string_view& rest) {
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

void ReadAs(const server::FormFields& fields, const std::string& name) {
    (void)fields.Text(name);
    try {
        (void)fields.OptionalInt(name);
        (void)fields.RequireText(name);
        (void)fields.RequireInt(name);
    } catch (const server::Refusal&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest = kesh::fuzz::AsText(data, size);
    server::HttpRequest request;
    request.method = "POST";
    request.path = "/app/user/index";
    request.headers["content-type"] = std::string(CutLine(rest));
    request.query = std::string(CutLine(rest));
    request.body = std::string(rest);
    const auto fields = server::FormFields::FromRequest(request);
    if (!fields) return 0;
    for (const char* name : {"level_id", "game_id", "nickname", "unique_id", "", "file"}) ReadAs(*fields, name);
    return 0;
}
