#include "platform/services/CurlMulti.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <thread>
#include <utility>

namespace engine {

namespace {

void EnsureCurlGlobalInit() {
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)result;
}

// One transfer's failure must not stop the others finishing in the same pump.
void FinishGuarded(CurlTransfer& transfer, CURLcode code) {
    try {
        transfer.Finish(code);
    } catch (const std::exception& e) {
        Log::Errorf("network transfer completion failed: {}", e.what());
    }
}

// Every live multi (all on the main thread), for the process-wide wait.
std::vector<CurlMulti*>& LiveMultis() {
    static std::vector<CurlMulti*> live;
    return live;
}

// Ready sockets or a due timer; waits at most `ms` for them.
bool Ready(CURLM* multi, int ms) {
    long due = -1;
    if (curl_multi_timeout(multi, &due) == CURLM_OK && due == 0) return true;
    int events = 0;
    if (curl_multi_poll(multi, nullptr, 0, ms, &events) != CURLM_OK) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));  // paced, rather than spinning
        return false;
    }
    if (events > 0) return true;
    return curl_multi_timeout(multi, &due) == CURLM_OK && due == 0;
}

}  // namespace

CurlTransfer::CurlTransfer() {
    EnsureCurlGlobalInit();
    easy_ = curl_easy_init();
    if (easy_ != nullptr) curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
}

CurlTransfer::~CurlTransfer() {
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
}

std::string CurlTransfer::ErrorText(CURLcode code) const {
    if (errorBuffer_[0] != '\0') return errorBuffer_;
    return curl_easy_strerror(code);
}

CurlMulti::CurlMulti() {
    EnsureCurlGlobalInit();
    multi_ = curl_multi_init();
    LiveMultis().push_back(this);
}

CurlMulti::~CurlMulti() {
    auto& live = LiveMultis();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_, easy);
    active_.clear();
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

void CurlMulti::Add(std::unique_ptr<CurlTransfer> transfer) {
    CURL* easy = transfer->Easy();
    if (easy == nullptr || multi_ == nullptr) {
        failed_.push_back({std::move(transfer), CURLE_FAILED_INIT});
        return;
    }
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        failed_.push_back({std::move(transfer), CURLE_FAILED_INIT});
        return;
    }
    active_.emplace(easy, std::move(transfer));
}

bool CurlMulti::WaitForActivity(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<CURLM*> busy;
    for (const CurlMulti* multi : LiveMultis()) {
        // A failed start finishes at the next pump: nothing to wait for.
        if (!multi->failed_.empty()) return true;
        if (!multi->active_.empty() && multi->multi_ != nullptr) busy.push_back(multi->multi_);
    }
    if (busy.empty()) return false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        if (busy.size() == 1) {
            // curl wakes early for its own timers; a timer not yet due waits on.
            if (Ready(busy.front(), static_cast<int>(left))) return true;
            continue;
        }
        // Several multis: look at each, then nap briefly.
        for (CURLM* multi : busy) {
            if (Ready(multi, 0)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min<long long>(left, 1)));
    }
}

void CurlMulti::Pump() {
    // Finishing may start new transfers; take the lists first.
    std::vector<Failed> failed = std::exchange(failed_, {});
    for (Failed& entry : failed) FinishGuarded(*entry.transfer, entry.code);

    if (active_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);

    std::vector<std::pair<std::unique_ptr<CurlTransfer>, CURLcode>> done;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found = active_.find(message->easy_handle);
        if (found == active_.end()) continue;
        // The message does not survive removing its handle: read it first.
        const CURLcode code = message->data.result;
        curl_multi_remove_handle(multi_, found->first);
        done.emplace_back(std::move(found->second), code);
        active_.erase(found);
    }
    for (auto& [transfer, code] : done) FinishGuarded(*transfer, code);
}

}  // namespace engine
