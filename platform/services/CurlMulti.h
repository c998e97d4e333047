#pragma once
// libcurl's multi interface driven from the frame loop: Pump does whatever
// network work is ready without blocking and finishes completed transfers.

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One easy handle and the state its callbacks use; the handle is cleaned up
// with the object.
class CurlTransfer {
public:
    CurlTransfer();
    virtual ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    CURL* Easy() const { return easy_; }

    // Called once from CurlMulti::Pump when the transfer has ended.
    virtual void Finish(CURLcode code) = 0;

protected:
    // curl's detailed message for a failure, or its generic text.
    std::string ErrorText(CURLcode code) const;

private:
    CURL* easy_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

class CurlMulti {
public:
    CurlMulti();
    ~CurlMulti();
    CurlMulti(const CurlMulti&) = delete;
    CurlMulti& operator=(const CurlMulti&) = delete;

    // A transfer that cannot start is finished with the error at the next Pump.
    void Add(std::unique_ptr<CurlTransfer> transfer);
    void Pump();
    size_t Active() const { return active_.size() + failed_.size(); }

    // Waits until a transfer open in any multi of the process has a socket
    // ready or curl's own timer due, at most `seconds`; true when that
    // happened in time. Returns false at once when nothing is open. The
    // headless frame loop waits here so that it never races ahead of the
    // network.
    static bool WaitForActivity(double seconds);

private:
    struct Failed {
        std::unique_ptr<CurlTransfer> transfer;
        CURLcode code;
    };

    CURLM* multi_ = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<CurlTransfer>> active_;
    std::vector<Failed> failed_;
};

}  // namespace engine
