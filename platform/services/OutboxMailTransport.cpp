/*
 * Queues mail texts and, on Pump, writes each to a file of its own and passes the result string to
 * its completion. The envelope is ignored, as the addresses already stand in the text's headers.
 * File names combine the local time with a counter that runs on from mail to mail.
 */
#include "platform/services/OutboxMailTransport.h"

#include <fmt/format.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

OutboxMailTransport::OutboxMailTransport(std::string folder) : folder_(std::move(folder)) {}

void OutboxMailTransport::Send(const MailEnvelope&, std::string text, Completion onDone) {
    queued_.push_back({std::move(text), std::move(onDone)});
}

void OutboxMailTransport::Pump() {
    // Taking the queue out first lets a completion call Send without disturbing this loop.
    std::vector<Queued> due = std::exchange(queued_, {});
    for (Queued& mail : due) mail.onDone(Write(mail.text));
}

std::string OutboxMailTransport::Write(const std::string& text) {
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error) return fmt::format("cannot create outbox {}: {}", folder_, error.message());

    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

    fs::path target;
    // The counter restarts with each object, so names left by an earlier run in the same second
    // are skipped.
    do {
        target = fs::path(folder_) / fmt::format("mail-{}-{:04}.eml", stamp, ++sequence_);
    } while (fs::exists(target, error));

    const fs::path part = target.string() + ".part";
    {
        // The enclosing scope closes the file before it is renamed.
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        file.flush();
        if (!file) {
            fs::remove(part, error);
            return fmt::format("cannot write {}", part.string());
        }
    }
    fs::rename(part, target, error);
    if (error) {
        fs::remove(part, error);
        return fmt::format("cannot write {}", target.string());
    }
    return {};
}

}  // namespace engine
