/*
 * Serves HTTP on Boost.Asio with one io_context and one thread per loop. Accepting happens on the
 * first loop, which assigns new sockets to the loops in turn and makes a Session for each. A
 * Session cycles through waiting, reading the header, reading the body, calling the handler and
 * writing the reply, then waits again or closes. Each pending step holds a shared_ptr to its
 * session, so the session lives as long as a step or an unanswered responder does. The handler may
 * answer from another thread; the reply is then brought back to the session's loop.
 */
#include "server/HttpServer.h"

#include "server/ServerLog.h"

// Boost 1.74's asio uses std::exchange without including it under C++20.
#include <utility>

#include <pthread.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string HttpRequest::Header(const std::string& name) const {
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto found = headers.find(key);
    return found == headers.end() ? std::string() : found->second;
}

namespace {

constexpr size_t kHeaderLimit = 16 * 1024;
constexpr const char* kJsonType = "application/json; charset=utf-8";

// Moves the body out of the message, so the message must not be read for it afterwards. A target
// of "/a?b=1" splits into path "/a" and query "b=1"; without a question mark the whole target is
// the path.
HttpRequest ToRequest(http::request<http::string_body>& message) {
    HttpRequest request;
    request.method = std::string(message.method_string());
    const std::string target(message.target());
    const size_t question = target.find('?');
    request.path = target.substr(0, question);
    if (question != std::string::npos) request.query = target.substr(question + 1);
    for (const auto& field : message) {
        std::string name(field.name_string());
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        // Names are lowered to match the lookup in Header. emplace does not overwrite, so the
        // first of several fields with the same name is kept.
        request.headers.emplace(std::move(name), std::string(field.value()));
    }
    request.body = std::move(message.body());
    return request;
}

// One connection: read a request whole, answer it, then wait for the next.
class Session : public std::enable_shared_from_this<Session> {
public:
    // The options and the handler are held by reference; the owner's copies must outlive the
    // session.
    Session(tcp::socket socket, const HttpOptions& options, const HttpHandler& handler)
        : stream_(std::move(socket)), options_(options), handler_(handler) {}

    // Kept apart from the constructor because shared_from_this needs a shared_ptr that already
    // owns the object.
    void Start() { WaitForRequest(); }

private:
    void WaitForRequest() {
        // Pipelined bytes already read start the next request at once.
        if (buffer_.size() > 0) {
            ReadHeader();
            return;
        }
        stream_.expires_after(options_.idleTimeout);
        // Reads raw bytes rather than a header, so the idle timeout covers just the wait for the
        // first byte. ReadHeader then parses what is in the buffer and sets the request deadline.
        stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code ec, size_t n) {
            if (ec) return self->Close();
            self->buffer_.commit(n);
            self->ReadHeader();
        });
    }

    void ReadHeader() {
        // A Beast parser handles a single message, so each request gets a new one, with its limits
        // set before reading begins.
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        parser_->body_limit(options_.bodyLimit);
        // One deadline for the whole request, headers and body together.
        stream_.expires_after(options_.requestTimeout);
        http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Refuse(ec);
            self->OnHeader();
        });
    }

    void OnHeader() {
        // A request without a body is complete once its header is parsed; there is nothing more to
        // read.
        if (parser_->is_done()) return Dispatch();
        if (beast::iequals(parser_->get()[http::field::expect], "100-continue")) {
            // Static because the asynchronous write refers to the text without copying it, and the
            // text must exist until the write completes.
            static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::async_write(stream_, asio::buffer(kContinue), [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec) return self->Close();
                self->ReadBody();
            });
            return;
        }
        ReadBody();
    }

    void ReadBody() {
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->Refuse(ec);
            self->Dispatch();
        });
    }

    void Dispatch() {
        // The request deadline ends here, so the time the handler takes to answer is not limited
        // by this stream.
        stream_.expires_never();
        http::request<http::string_body>& message = parser_->get();
        keepAlive_ = message.keep_alive();
        version_ = message.version();
        HttpRequest request = ToRequest(message);
        // Destroys the message that the reference above points to. The keep-alive flag and version
        // are copied out first because Write needs them later.
        parser_.reset();
        // Answered at once on this thread, or later from the writer's.
        handler_(std::move(request), [self = shared_from_this()](HttpReply reply) {
            // The stream belongs to its loop's thread. dispatch runs Write at once when already on
            // that thread, and otherwise queues it there.
            asio::dispatch(self->stream_.get_executor(),
                           [self, reply = std::move(reply)]() mutable { self->Write(std::move(reply)); });
        });
    }

    // A request that cannot be read: timeouts and hang-ups just close, a
    // malformed one gets its status first.
    void Refuse(beast::error_code ec) {
        // Parse errors share Beast's HTTP error category, while timeouts and socket errors belong
        // to others. The two exceptions are in the HTTP category too, but mean that the client
        // closed the connection between requests or in the middle of one.
        const bool malformed = ec.category() == beast::error_code(http::error::bad_method).category() &&
                               ec != http::error::end_of_stream && ec != http::error::partial_message;
        if (!malformed) return Close();
        // After a parse error the start of the next request in the buffer is unknown, so the
        // connection cannot be reused. The version is set because the request's own may not have
        // been read.
        keepAlive_ = false;
        version_ = 11;
        const bool tooLarge = ec == http::error::body_limit || ec == http::error::header_limit;
        Write({tooLarge ? 413 : 400, kJsonType, tooLarge ? R"({"code":0,"msg":"请求内容过长"})" : R"({"code":0,"msg":"请求错误"})"});
    }

    void Write(HttpReply reply) {
        // The response is a member because async_write uses it until completion. Resetting it
        // drops the previous reply's headers.
        response_ = {};
        response_.version(version_);
        response_.result(static_cast<unsigned>(reply.status));
        if (!reply.contentType.empty()) response_.set(http::field::content_type, reply.contentType);
        response_.body() = std::move(reply.body);
        response_.keep_alive(keepAlive_);
        // Sets Content-Length from the body, so it has to come after the body is in place.
        response_.prepare_payload();
        // A client that does not read its reply is dropped like a slow sender.
        stream_.expires_after(options_.requestTimeout);
        http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code ec, size_t) {
            // The next request is read after this reply is fully written, which keeps pipelined
            // replies in order.
            if (ec || !self->keepAlive_) return self->Close();
            self->WaitForRequest();
        });
    }

    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> response_;
    bool keepAlive_ = true;
    unsigned version_ = 11;
    const HttpOptions& options_;
    const HttpHandler& handler_;
};

}  // namespace

// One event loop per thread, each connection kept on one of them: no hand-off
// between threads (and no lock) on a request's way through.
class HttpServer::Impl {
public:
    Impl(HttpOptions options, HttpHandler handler) : options_(std::move(options)), handler_(std::move(handler)) {
        // At least one loop is made even when the option is zero or negative. The hint of 1 tells
        // Asio that a single thread runs the loop, and the work guard keeps run() from returning
        // while the loop has no connections.
        for (int i = 0; i < std::max(1, options_.threads); ++i) {
            loops_.push_back(std::make_unique<asio::io_context>(1));
            keepRunning_.emplace_back(loops_.back()->get_executor());
        }
        acceptor_.emplace(*loops_.front());
        retryTimer_.emplace(*loops_.front());
    }

    int Start(int port) {
        const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port));
        beast::error_code ec;
        // Each step runs if the one before succeeded, so the exception carries the first error.
        acceptor_->open(endpoint.protocol(), ec);
        if (!ec) acceptor_->set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor_->bind(endpoint, ec);
        if (!ec) acceptor_->listen(asio::socket_base::max_listen_connections, ec);
        if (ec) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message());
        // Queued before the threads start, so the acceptor is not touched from two threads.
        Accept();
        for (auto& loop : loops_) {
            threads_.emplace_back([&loop] {
                pthread_setname_np(pthread_self(), "kesh-http");  // for top and perf
                loop->run();
            });
        }
        // Asks the socket rather than returning the argument, since port 0 lets the system choose.
        return acceptor_->local_endpoint().port();
    }

    void Stop() {
        // No threads means never started or already stopped, which lets the destructor call this
        // after an explicit Stop.
        if (threads_.empty()) return;
        for (auto& loop : loops_) loop->stop();
        // The threads are joined before the acceptor is closed, because the first loop's thread
        // uses it. A loop thread must not call Stop, as it would join itself.
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
        beast::error_code ignored;
        acceptor_->close(ignored);
    }

private:
    void Accept() {
        // With 4 loops, successive calls pick 0, 1, 2, 3 and then 0 again. The accepted socket is
        // tied to the picked loop.
        asio::io_context& loop = *loops_[nextLoop_++ % loops_.size()];
        acceptor_->async_accept(loop, [this](beast::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !acceptor_->is_open()) return;
            if (ec) {
                // Out of descriptors, most likely: wait for connections to close
                // rather than spinning on the error.
                Log::Error("accept failed: {}", ec.message());
                retryTimer_->expires_after(std::chrono::milliseconds(100));
                retryTimer_->async_wait([this](beast::error_code waitError) {
                    if (!waitError) Accept();
                });
                return;
            }
            // Replies go out as header and body writes; without this each
            // waits for the client's delayed ACK (about 40 ms).
            socket.set_option(tcp::no_delay(true), ec);
            std::make_shared<Session>(std::move(socket), options_, handler_)->Start();
            Accept();
        });
    }

    using WorkGuard = asio::executor_work_guard<asio::io_context::executor_type>;

    HttpOptions options_;
    HttpHandler handler_;
    // Declared before the guards, acceptor and timer, which refer to the loops and so must be
    // destroyed first.
    std::vector<std::unique_ptr<asio::io_context>> loops_;
    std::vector<WorkGuard> keepRunning_;
    std::optional<tcp::acceptor> acceptor_;
    std::optional<asio::steady_timer> retryTimer_;
    size_t nextLoop_ = 0;
    std::vector<std::thread> threads_;
};

HttpServer::HttpServer(HttpOptions options, HttpHandler handler)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler))) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Start(int port) { return impl_->Start(port); }

void HttpServer::Stop() { impl_->Stop(); }

}  // namespace server
