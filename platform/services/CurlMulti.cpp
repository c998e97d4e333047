#include "platform/services/CurlMulti.h"

#include "platform/core/Log.h"

#include <exception>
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
}

CurlMulti::~CurlMulti() {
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
