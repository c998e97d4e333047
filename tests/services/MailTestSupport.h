#pragma once
// Reading mail texts back in tests: header lines and decoded fields.

#include <string>
#include <vector>

namespace engine::test {

// The header section's lines, folded continuations joined to their header.
std::vector<std::string> HeaderLines(const std::string& mail);
// The value of the first header with this name ("Subject"), unfolded.
std::string HeaderValue(const std::string& mail, const std::string& name);
// Joins the RFC 2047 "B" words of a header value into its UTF-8 text.
std::string DecodeEncodedWords(const std::string& value);
// The Base64 body after the blank line, decoded.
std::string DecodedBody(const std::string& mail);

}  // namespace engine::test
