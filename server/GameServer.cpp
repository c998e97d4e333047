#include "server/GameServer.h"

#include "server/Accounts.h"
#include "server/Orders.h"
#include "server/PaymentPage.h"
#include "server/Reply.h"
#include "server/Schema.h"
#include "server/Seeder.h"
#include "server/ServerLog.h"
#include "server/WeChatStub.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

namespace server {

// httplib listens with a backlog of 5; many clients connecting at once would
// then wait for SYN retries (a second and more). Linux takes a second
// listen() on the bound socket as a new backlog.
class HttpListener : public httplib::Server {
public:
    void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr const char* kHtmlType = "text/html; charset=utf-8";

void SendJson(httplib::Response& response, const Json& body) {
    // Invalid UTF-8 can only come from stored free text; it is replaced
    // rather than failing the reply.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), kJsonType);
}

void SendEnvelope(httplib::Response& response, int code, const std::string& message, const Json& data = nullptr) {
    Json body = {{"code", code}, {"msg", message}};
    if (!data.is_null()) body["data"] = data;
    response.status = 200;
    SendJson(response, body);
}

std::int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void CheckPropPrices(const GameTables& tables, const Offers& offers) {
    for (const Prop& prop : tables.GameProps()) {
        if (offers.FindPropPrice(prop.id) == nullptr) {
            throw TableError("Common_PropTable: prop " + std::to_string(prop.id) + " has no server price");
        }
    }
}

// Picture names only: no folders, no hidden files.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

const char* PictureType(const std::string& name) {
    const std::string ext = std::filesystem::path(name).extension().string();
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return nullptr;
}

}  // namespace

GameServer::GameServer(ServerOptions options)
    : options_(std::move(options)),
      tables_(GameTables::Load(options_.assetsDir)),
      offers_(StandardOffers()),
      db_(options_.dbPath),
      brickLevels_(options_.assetsDir),
      http_(std::make_unique<HttpListener>()) {
    CheckPropPrices(tables_, offers_);
    CreateSchema(db_);
    AddRoutes();
}

GameServer::~GameServer() { Stop(); }

std::int64_t GameServer::Now() const { return options_.clock ? options_.clock() : SystemNow(); }

std::string GameServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

void GameServer::Seed(const nlohmann::json& seed) {
    std::lock_guard lock(requestLock_);
    Seeder::Apply(db_, tables_, options_.settings, seed, Now());
}

Json GameServer::Answer(const Route& route, const httplib::Request& request) {
    const FormFields form = FormFields::FromRequest(request);
    std::lock_guard lock(requestLock_);
    RequestContext context{db_, tables_, options_.settings, offers_, form, Now(), 0, BaseUrl()};
    try {
        Transaction transaction(db_);
        if (route.needsLogin) {
            const std::optional<std::int64_t> userId = Accounts::FindByToken(db_, request.get_header_value("Auth"));
            if (!userId) throw LoginInvalid();
            context.userId = *userId;
        }
        Json data = route.rule(context);
        transaction.Commit();
        Json envelope = {{"code", 1}, {"msg", ""}};
        if (!data.is_null()) envelope["data"] = std::move(data);
        return envelope;
    } catch (const Refusal& refusal) {
        return {{"code", 0}, {"msg", refusal.what()}};
    } catch (const LoginInvalid& invalid) {
        return {{"code", -1}, {"msg", invalid.what()}};
    } catch (const std::exception& e) {
        Log::Error("{} failed: {}", route.path, e.what());
        return {{"code", 0}, {"msg", "服务器繁忙,请稍后再试"}};
    }
}

void GameServer::Dispatch(const Route& route, const httplib::Request& request, httplib::Response& response) {
    // Written out after the lock is released: the longest replies take
    // longer to print than to compute.
    const Json envelope = Answer(route, request);
    response.status = 200;
    SendJson(response, envelope);
}

void GameServer::AddGameRoute(const Route& route) {
    http_->Post(route.path, [this, route](const httplib::Request& request, httplib::Response& response) {
        Dispatch(route, request, response);
    });
    const auto wrongMethod = [](const httplib::Request&, httplib::Response& response) {
        response.status = 405;
        SendJson(response, Json{{"code", 0}, {"msg", "请求方式错误"}});
    };
    http_->Get(route.path, wrongMethod);
    http_->Put(route.path, wrongMethod);
    http_->Delete(route.path, wrongMethod);
}

void GameServer::AddRoutes() {
    RouteList routes;
    AddAccountRoutes(routes);
    AddLevelRoutes(routes);
    AddStoreRoutes(routes);
    AddItemRoutes(routes);
    AddSignInRoutes(routes);
    AddShareRoutes(routes);
    AddMailRoutes(routes);
    AddRankingRoutes(routes);
    std::set<std::string> gamePaths;
    for (const Route& route : routes) {
        AddGameRoute(route);
        gamePaths.insert(route.path);
    }
    AddPlainRoutes();

    http_->set_payload_max_length(kMaxBodyBytes);
    // Replies go out as header and body writes; without this each reply
    // waits for the client's delayed ACK (about 40 ms).
    http_->set_tcp_nodelay(true);
    // Status codes are kept for what is not an application answer (unknown
    // path, wrong method, unreadable request line); a body over the limit or
    // one that cannot be parsed on a game route is a refusal.
    http_->set_error_handler([gamePaths](const httplib::Request& request, httplib::Response& response) {
        if (response.status == 413) {
            SendEnvelope(response, 0, "请求内容过长");
            return;
        }
        if (response.status == 400 && request.method == "POST" && gamePaths.count(request.path) != 0) {
            SendEnvelope(response, 0, kBadParameter);
            return;
        }
        if (response.body.empty()) {
            SendJson(response, Json{{"code", 0}, {"msg", response.status == 404 ? "接口不存在" : "请求错误"}});
        }
    });
    http_->set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
        Log::Error("{} failed", request.path);
        SendEnvelope(response, 0, "服务器繁忙,请稍后再试");
    });
    // httplib takes ownership of the queue it is handed.
    const int threads = options_.workerThreads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
}

void GameServer::AddPlainRoutes() {
    // WeChat web API stand-in (GET with a query).
    const auto wechat = [this](auto answer) {
        return [this, answer](const httplib::Request& request, httplib::Response& response) {
            const FormFields query = FormFields::FromRequest(request);
            std::lock_guard lock(requestLock_);
            try {
                Transaction transaction(db_);
                const Json reply = answer(query);
                transaction.Commit();
                SendJson(response, reply);
            } catch (const std::exception& e) {
                Log::Error("{} failed: {}", request.path, e.what());
                SendJson(response, Json{{"errcode", -1}, {"errmsg", "system error"}});
            }
        };
    };
    http_->Get("/sns/oauth2/access_token", wechat([this](const FormFields& q) {
                   return WeChatStub::AccessToken(db_, options_.settings, q, Now());
               }));
    http_->Get("/sns/oauth2/refresh_token", wechat([this](const FormFields& q) {
                   return WeChatStub::RefreshToken(db_, options_.settings, q, Now());
               }));
    http_->Get("/sns/userinfo", wechat([this](const FormFields& q) { return WeChatStub::UserInfo(db_, q); }));

    http_->Post("/api/get_level", [this](const httplib::Request& request, httplib::Response& response) {
        SendJson(response, brickLevels_.Reply(FormFields::FromRequest(request).Text("id")));
    });

    http_->Get("/app/pay/page", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(requestLock_);
        const std::optional<Order> order = Orders::Find(db_, request.get_param_value("sn"));
        response.status = order ? 200 : 404;
        response.set_content(PaymentPage::Render(order), kHtmlType);
    });
    http_->Post("/app/pay/confirm", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string paySn = FormFields::FromRequest(request).Text("sn").value_or("");
        std::lock_guard lock(requestLock_);
        try {
            Transaction transaction(db_);
            const bool credited = Orders::MarkPaid(db_, paySn, Now(), options_.settings.heartInterval);
            const std::optional<Order> order = Orders::Find(db_, paySn);
            transaction.Commit();
            response.status = order ? 200 : 404;
            response.set_content(PaymentPage::Result(order, credited), kHtmlType);
        } catch (const std::exception& e) {
            Log::Error("payment failed: {}", e.what());
            response.status = 500;
            response.set_content(PaymentPage::Result(std::nullopt, false), kHtmlType);
        }
    });

    if (!options_.staticDir.empty()) {
        http_->Get(R"(/static/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string name = request.matches[1];
            const char* type = PictureType(name);
            std::ifstream in(options_.staticDir / name, std::ios::binary);
            if (!IsPlainFileName(name) || type == nullptr || !in) {
                response.status = 404;
                return;
            }
            std::ostringstream bytes;
            bytes << in.rdbuf();
            response.set_content(bytes.str(), type);
        });
    }
}

int GameServer::Start(int port) {
    const int bound = port == 0 ? http_->bind_to_any_port("127.0.0.1") : (http_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    port_ = bound;
    http_->WidenBacklog();
    listener_ = std::thread([this] { http_->listen_after_bind(); });
    while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void GameServer::Stop() {
    if (listener_.joinable()) {
        http_->stop();
        listener_.join();
    }
}

}  // namespace server
