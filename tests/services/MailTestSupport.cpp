/*
 * Takes a finished mail text apart so that tests can compare it with what was put in. HeaderLines
 * cuts off the header section and unfolds it, HeaderValue searches those lines, and
 * DecodeEncodedWords turns a value found there into text. DecodedBody works on the part after the
 * blank line.
 */
#include "tests/services/MailTestSupport.h"

#include "platform/services/Crypto.h"

namespace engine::test {

namespace {

// The + 2 keeps the last header's own line break, so HeaderLines finds an end for every line.
std::string HeaderSection(const std::string& mail) { return mail.substr(0, mail.find("\r\n\r\n") + 2); }

}  // namespace

std::vector<std::string> HeaderLines(const std::string& mail) {
    std::vector<std::string> lines;
    const std::string headers = HeaderSection(mail);
    size_t at = 0;
    while (at < headers.size()) {
        const size_t end = headers.find("\r\n", at);
        const std::string line = headers.substr(at, end - at);
        // A line starting with a space or tab continues the previous header; its leading blank is
        // kept as the separator.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
            lines.back() += line;
        } else {
            lines.push_back(line);
        }
        at = end + 2;
    }
    return lines;
}

std::string HeaderValue(const std::string& mail, const std::string& name) {
    for (const std::string& line : HeaderLines(mail)) {
        if (line.rfind(name + ":", 0) == 0) {
            const size_t start = line.find_first_not_of(' ', name.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    // Differs from the empty string, which means the header is there without a value.
    return "<missing>";
}

std::string DecodeEncodedWords(const std::string& value) {
    static const std::string kOpen = "=?UTF-8?B?";
    std::string text;
    size_t at = 0;
    // Whatever stands between encoded words is dropped, including the fold, so a value without
    // such words gives an empty string.
    while ((at = value.find(kOpen, at)) != std::string::npos) {
        const size_t start = at + kOpen.size();
        const size_t end = value.find("?=", start);
        text += Crypto::Base64Decode(value.substr(start, end - start));
        at = end + 2;
    }
    return text;
}

std::string DecodedBody(const std::string& mail) {
    std::string base64;
    for (size_t i = mail.find("\r\n\r\n") + 4; i < mail.size(); ++i) {
        if (mail[i] != '\r' && mail[i] != '\n') base64 += mail[i];
    }
    return Crypto::Base64Decode(base64);
}

}  // namespace engine::test
