#pragma once
// One plain-text mail. All fields are UTF-8; the addresses are bare
// ("name@example.com").

#include <string>

namespace engine {

struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string body;
};

}  // namespace engine
